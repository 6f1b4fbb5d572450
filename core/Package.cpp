/*
 * Reads entries of a zip archive through an index of normalised names. Open makes the handle, and
 * the constructor walks the directory once to fill the index and the list of names; ReadFile and
 * Contains then turn a name into a key and jump to the stored position. ReadFile checks the
 * claimed sizes before it allocates, inflates the whole entry and hands it on as a MemoryFile.
 * Both calls move the one current entry of the shared handle, so calls on one package must not
 * overlap. After Close the handle is null and lookups miss.
 */
#include "core/Package.h"

#include "core/Log.h"
#include "core/MemoryFile.h"

#include <filesystem>
#include <vector>

namespace {

// Lower-cased with "/" separators: the form the index is keyed by.
std::string IndexKey(const char* name)
{
    // Only ASCII letters are folded, so the key does not depend on the locale: "Data\Tree.TGA"
    // becomes "data/tree.tga". Null gives the empty key.
    std::string key(name ? name : "");
    for (char& c : key) {
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace

std::unique_ptr<Package> Package::Open(const char* path)
{
    if (!path)
        return nullptr;
    unzFile handle = unzOpen(path);
    if (!handle)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<Package>(new Package(handle, path));
}

bool Package::ClaimFits(int method, unsigned long compressed, unsigned long uncompressed,
                        unsigned long long archiveSize)
{
    if (compressed > archiveSize)
        return false;
    if (method == 0)
        return uncompressed == compressed;
    // Dividing avoids the overflow that compressed * MaxDeflateRatio could have in 32 bits. The
    // quotient rounds down, so 10 stored bytes pass with up to 11351 (11351 / 1032 = 10) and fail
    // from 11352.
    return uncompressed / MaxDeflateRatio <= compressed;
}

Package::Package(unzFile handle, const char* path) : m_handle(handle), m_path(path)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(m_path, error);
    // With size 0, ClaimFits refuses every entry whose compressed size is above 0.
    m_size = error ? 0 : size;
    // One pass over the central directory; the first of several entries
    // with the same name wins, as a search from the start would find.
    for (int status = unzGoToFirstFile(m_handle); status == UNZ_OK; status = unzGoToNextFile(m_handle)) {
        unz_file_info info;
        if (unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        // The first call gave only the length. The extra byte keeps the name terminated, as
        // minizip adds no terminator when the name fills the buffer.
        std::vector<char> name(info.size_filename + 1, '\0');
        if (unzGetCurrentFileInfo(m_handle, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                  nullptr, 0) != UNZ_OK)
            continue;
        unz_file_pos position;
        if (unzGetFilePos(m_handle, &position) != UNZ_OK)
            continue;
        // emplace leaves an existing key alone, so a repeated name is not listed twice. An empty
        // first entry still takes the key and hides a later non-empty one.
        if (m_entries.emplace(IndexKey(name.data()), position).second && info.uncompressed_size > 0)
            m_names.emplace_back(name.data());
    }
}

Package::~Package()
{
    Close();
}

void Package::Close()
{
    // A second call, such as the destructor's after an explicit Close, finds null and does not
    // close the handle twice.
    if (m_handle) {
        unzClose(m_handle);
        m_handle = nullptr;
    }
    m_entries.clear();
    m_names.clear();
}

bool Package::Contains(const char* name) const
{
    if (!m_handle || !name)
        return false;
    auto entry = m_entries.find(IndexKey(name));
    if (entry == m_entries.end())
        return false;
    unz_file_pos position = entry->second;
    unz_file_info info;
    return unzGoToFilePos(m_handle, &position) == UNZ_OK &&
           unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK &&
           info.uncompressed_size > 0;
}

std::unique_ptr<MemoryFile> Package::ReadFile(const char* name)
{
    if (!m_handle || !name)
        return nullptr;
    auto entry = m_entries.find(IndexKey(name));
    if (entry == m_entries.end())
        return nullptr;
    unz_file_pos position = entry->second;
    // The index was made from this archive, so an entry it names that
    // cannot be read is damage, which the log names; what falls back to the
    // disk silently is only an absent or empty entry.
    if (unzGoToFilePos(m_handle, &position) != UNZ_OK) {
        LogDamage(name, "its directory record cannot be read");
        return nullptr;
    }
    unz_file_info info;
    if (unzGetCurrentFileInfo(m_handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        LogDamage(name, "its directory record cannot be read");
        return nullptr;
    }
    if (info.uncompressed_size == 0)
        return nullptr;
    // This limit also keeps the size within the unsigned length and the int result of
    // unzReadCurrentFile.
    if (info.uncompressed_size > MaxEntrySize) {
        Log::Printf("Package::ReadFile : Entry '%s' of '%s' is %lu bytes, more than the %lu an entry may hold; it is "
                    "not read",
                    name, m_path.c_str(), static_cast<unsigned long>(info.uncompressed_size), MaxEntrySize);
        return nullptr;
    }
    if (!ClaimFits(int(info.compression_method), info.compressed_size, info.uncompressed_size, m_size)) {
        Log::Printf("Package::ReadFile : Entry '%s' of '%s' claims %lu bytes from %lu stored ones, more than they can "
                    "hold; it is not read",
                    name, m_path.c_str(), static_cast<unsigned long>(info.uncompressed_size),
                    static_cast<unsigned long>(info.compressed_size));
        return nullptr;
    }
    if (unzOpenCurrentFile(m_handle) != UNZ_OK) {
        LogDamage(name, "its data cannot be opened");
        return nullptr;
    }
    std::vector<unsigned char> bytes(info.uncompressed_size);
    const int read = unzReadCurrentFile(m_handle, bytes.data(), static_cast<unsigned>(bytes.size()));
    // Closing after the whole entry was read checks its CRC.
    const int closed = unzCloseCurrentFile(m_handle);
    // Tested before the cast below, which would turn a negative error code into a huge length. The
    // entry is already closed, so none of these returns leaves it open.
    if (read < 0) {
        LogDamage(name, "its data does not inflate");
        return nullptr;
    }
    if (static_cast<uLong>(read) != info.uncompressed_size) {
        LogDamage(name, "its data is shorter than its size");
        return nullptr;
    }
    if (closed == UNZ_CRCERROR) {
        LogDamage(name, "its CRC does not match");
        return nullptr;
    }
    if (closed != UNZ_OK) {
        LogDamage(name, "its data cannot be read");
        return nullptr;
    }
    auto file = std::make_unique<MemoryFile>();
    file->SetFileName(name);
    file->SetBytes(std::move(bytes));
    return file;
}

void Package::LogDamage(const char* name, const char* what) const
{
    Log::Printf("Package::ReadFile : Entry '%s' of '%s' is damaged: %s", name, m_path.c_str(), what);
}
