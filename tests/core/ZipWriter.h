#pragma once
#include <zip.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <zlib.h>

namespace testing_support {

// Builds a real zip archive with minizip's writer: stored and deflated
// entries, and entries deliberately damaged.
class ZipWriter {
public:
    explicit ZipWriter(const std::string& path) : m_path(path), m_zip(zipOpen(path.c_str(), APPEND_STATUS_CREATE)) {}
    ~ZipWriter() { Close(); }
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool IsOpen() const { return m_zip != nullptr; }

    bool Add(const std::string& name, const std::string& bytes, bool deflate)
    {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                deflate ? Z_DEFLATED : 0, deflate ? Z_BEST_COMPRESSION : 0) != ZIP_OK)
            return false;
        if (!bytes.empty() && zipWriteInFileInZip(m_zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK)
            return false;
        return zipCloseFileInZip(m_zip) == ZIP_OK;
    }

    // A stored entry whose recorded CRC does not match its bytes.
    bool AddWithWrongCrc(const std::string& name, const std::string& bytes)
    {
        zip_fileinfo info{};
        if (zipOpenNewFileInZip2(m_zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 1) != ZIP_OK)
            return false;
        if (zipWriteInFileInZip(m_zip, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK)
            return false;
        const uLong right = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        return zipCloseFileInZipRaw(m_zip, bytes.size(), right ^ 0x5a5a5a5aul) == ZIP_OK;
    }

    void Close()
    {
        if (m_zip) {
            zipClose(m_zip, nullptr);
            m_zip = nullptr;
        }
    }

    // After Close: makes the central directory claim `size` uncompressed
    // bytes for the entry `name`.
    static bool PatchUncompressedSize(const std::string& path, const std::string& name, uint32_t size)
    {
        return EditRecord(path, name, std::string("PK\x01\x02", 4), 46, 28, [size](std::string& bytes, size_t at) {
            for (int i = 0; i < 4; ++i)
                bytes[at + 24 + i] = static_cast<char>((size >> (8 * i)) & 0xff);
            return true;
        });
    }

    // After Close: overwrites the first `count` bytes of the data of the
    // entry `name` with 0xff, which no deflate stream begins with (a final
    // block of the reserved type).
    static bool CorruptData(const std::string& path, const std::string& name, size_t count)
    {
        return EditRecord(path, name, std::string("PK\x03\x04", 4), 30, 26, [&](std::string& bytes, size_t at) {
            const size_t data = at + 30 + Short(bytes, at + 26) + Short(bytes, at + 28);
            if (data + count > bytes.size())
                return false;
            bytes.replace(data, count, count, '\xff');
            return true;
        });
    }

private:
    static unsigned Short(const std::string& bytes, size_t at)
    {
        return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
    }

    // Finds the first record with the signature whose name (its length at
    // `nameAt`, the name after the `fixed` bytes) is `name`, applies `edit`
    // to the archive's bytes at it and writes them back; false when there is
    // none or the edit fails.
    template <typename Edit>
    static bool EditRecord(const std::string& path, const std::string& name, const std::string& signature,
                           size_t fixed, size_t nameAt, Edit edit)
    {
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
            if (at + fixed > bytes.size())
                break;
            if (Short(bytes, at + nameAt) != name.size() || bytes.compare(at + fixed, name.size(), name) != 0)
                continue;
            if (!edit(bytes, at))
                return false;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
            return true;
        }
        return false;
    }

    std::string m_path;
    zipFile m_zip;
};

} // namespace testing_support
