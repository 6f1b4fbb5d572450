#include "core/MemoryFile.h"

#include "core/BadFileCopy.h"
#include "core/Directories.h"
#include "core/FileLoadListener.h"
#include "core/FolderListings.h"
#include "core/Log.h"
#include "core/PackageList.h"
#include "core/PathNames.h"
#include "core/PlayerFileNames.h"
#include "platform/LastError.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Disk files above this size are refused: nothing the system reads comes
// near it, and the size must fit the int that Size returns.
constexpr long long kMaxDiskFileSize = 1024ll * 1024ll * 1024ll;

bool IsLineBreak(unsigned char c)
{
    return c == '\r' || c == '\n';
}

struct FileCloser {
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};

// The folder part of a path ("." for a bare name) and the name after it.
void SplitPath(const std::string& path, std::string& folder, std::string& name)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// How long one save can take at most: a temporary file older than this
// belongs to no save still under way.
constexpr time_t kLongestSave = 10 * 60;

bool IsLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `entry` is a temporary file of a save of `name`, and of which
// process: saves name them "<name>.<process id>.<six letters and
// digits>.tmp". Nothing else beside the file is this program's own: a
// player's "<name>.Backup" or "<name>.Copy01" is never taken for one.
bool IsTemporaryOf(const std::string& entry, const std::string& name, long& process)
{
    if (entry.size() <= name.size() + 1 || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.')
        return false;
    const std::string rest = entry.substr(name.size() + 1);
    process = 0;
    const size_t digits = rest.find('.');
    if (digits == 0 || digits > 9 || rest.size() != digits + 11 || rest.compare(digits + 7, 4, ".tmp") != 0)
        return false;
    for (size_t i = 0; i < digits; ++i) {
        if (rest[i] < '0' || rest[i] > '9')
            return false;
        process = process * 10 + (rest[i] - '0');
    }
    for (size_t i = digits + 1; i < digits + 7; ++i)
        if (!IsLetterOrDigit(rest[i]))
            return false;
    return process > 0;
}

// Whether a temporary file may still be written by a save under way: it is
// young enough, or the process it names runs (that process may be another
// one under the same number, which keeps the file until it ends; a file of
// this process is older than any save of its own).
bool MayBeUnderWay(const struct stat& info, long process, time_t now)
{
    if (now - info.st_mtime < kLongestSave)
        return true;
    if (process == static_cast<long>(::getpid()))
        return false;
    return ::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM;
}

// Removes the temporary files that interrupted saves of `path` left beside
// it, which nothing else would ever remove; those of saves that may still
// be under way, in this program or another, stay.
void RemoveStaleTemporaries(const std::string& path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (!dir)
        return;
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir.get())) {
        long process = 0;
        if (!IsTemporaryOf(entry->d_name, name, process))
            continue;
        const std::string stale = folder + "/" + entry->d_name;
        struct stat info;
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !MayBeUnderWay(info, process, now))
            ::unlink(stale.c_str());
    }
}

// Six letters and digits that differ from one call to the next: the
// moment, mixed so that close moments give unlike names.
std::string VaryingLetters(unsigned attempt)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t mixed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) +
                     0x9E3779B97F4A7C15ull * (attempt + 1);
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ull;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBull;
    mixed ^= mixed >> 31;
    std::string letters(6, 'x');
    for (char& c : letters) {
        c = kLetters[mixed % (sizeof(kLetters) - 1)];
        mixed /= sizeof(kLetters) - 1;
    }
    return letters;
}

// Creates a new temporary file beside `path` named with this process, so
// that no other save takes it for a stale one, and with the mode a plain
// create gives (the process's umask applied by the system). Answers the
// descriptor, or -1 with errno set.
int CreateTemporary(const std::string& path, std::string& temporary)
{
    const std::string prefix = path + "." + std::to_string(::getpid()) + ".";
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        temporary = prefix + VaryingLetters(attempt) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// Makes a rename in the folder of `path` durable, as the file's own fsync
// made its bytes.
void SyncFolder(const std::string& path)
{
    std::string folder, name;
    SplitPath(path, folder, name);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// Writes all bytes to a new temporary file beside `path` and renames it
// over `path`; the temporary file is removed on any failure. The new file
// takes the mode of the one it replaces (else the mode a plain create
// gives), and the folder is synced after the rename.
bool ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    // Whatever happens below may make, rename or remove files beside it.
    struct ForgetListings {
        ~ForgetListings() { FolderListings::Forget(); }
    } forget;
    RemoveStaleTemporaries(path);
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        platform::LastError::SetFromErrno();
        return false;
    }
    platform::LastError::Set(0);
    struct stat replaced;
    if (::stat(path.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode))
        ::fchmod(fd, replaced.st_mode & 07777);

    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            ok = false;
        else
            done += static_cast<size_t>(written);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    if (!ok)
        platform::LastError::SetFromErrno();
    if (::close(fd) != 0 && ok) {
        platform::LastError::SetFromErrno();
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        platform::LastError::SetFromErrno();
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}

// Whether a name that has no per-user copy may be written where it points:
// an absolute path (the program's own per-user files, or a file the user
// chose), or a name below a per-user files folder that is relative itself.
// Any other relative name would land in the working folder, or climb out
// of it.
bool IsWritableAsItStands(const String& name)
{
    if (name[0] == '/')
        return true;
    const String folder = GetUserFilesFolder();
    return IsSafeDataPath(name) && name.Std().compare(0, folder.length(), folder.Std()) == 0;
}

// The failure with the system's reason when one was recorded.
// The reason stays the last error after the log line, for the caller to
// tell the player.
void LogFailure(const String& text)
{
    const int reason = platform::LastError::Code();
    if (reason != 0)
        Log::WriteLastError(text.c_str());
    else
        Log::Write(text.c_str());
    platform::LastError::Set(reason);
}

} // namespace

MemoryFile::MemoryFile() = default;

MemoryFile::~MemoryFile() = default;

bool MemoryFile::Open(const String& name)
{
    m_name = NormalizeSeparators(name);
    // A failed open leaves no bytes of an earlier content under the new name.
    m_bytes.clear();
    m_position = 0;
    m_userCopy.clear();
    if (m_name.empty())
        return false;
    if (FileLoadListener* listener = FileLoadListener::Get())
        listener->OnFileLoad(name);
    if (IsPlayerFileName(m_name)) {
        Log::Printf("MemoryFile::Open : Refused '%s', the name of one of the player's own files", m_name.c_str());
        return false;
    }

    std::string path;
    if (FindUserCopy(m_name, path)) {
        if (OpenFromDisk(path)) {
            m_userCopy = path;
            return true;
        }
        // Left in place, an unreadable copy would hide the shipped file
        // without a word, and the next save of the name would replace it;
        // a folder or a pipe there would make every save of it fail.
        struct stat info;
        if (::stat(path.c_str(), &info) == 0)
            return SetAsideAndOpenShipped(path, S_ISREG(info.st_mode) ? "cannot be read" : "is no regular file");
    }
    return OpenShipped();
}

bool MemoryFile::OpenShipped()
{
    const std::unique_ptr<MemoryFile> packed = PackageList::Instance().Find(m_name.c_str());
    if (packed) {
        m_bytes.swap(packed->m_bytes);
        m_position = 0;
        return true;
    }
    std::string path;
    if (!FindOnDisk(m_name.Std(), path))
        return false;
    return OpenFromDisk(path);
}

bool MemoryFile::IsFromUserCopy() const
{
    return !m_userCopy.empty();
}

bool MemoryFile::SetAsideUserCopy(const char* reason)
{
    if (m_userCopy.empty())
        return false;
    const std::string copy = m_userCopy;
    return SetAsideAndOpenShipped(copy, reason);
}

bool MemoryFile::SetAsideAndOpenShipped(const std::string& copy, const char* reason)
{
    m_bytes.clear();
    m_position = 0;
    m_userCopy.clear();
    SetAsideBadFile(copy.c_str());
    const bool shipped = OpenShipped();
    Log::Printf("MemoryFile::Open : The per-user copy '%s' of '%s' %s and is not used; %s", copy.c_str(),
                m_name.c_str(), reason, shipped ? "the shipped file is read instead" : "no shipped file has that name");
    return shipped;
}

bool MemoryFile::Exists(const String& name)
{
    const String path = NormalizeSeparators(name);
    if (path.empty() || IsPlayerFileName(path))
        return false;
    std::string found;
    if (FindUserCopy(path, found))
        return true;
    if (PackageList::Instance().Contains(path.c_str()))
        return true;
    return FindOnDisk(path.Std(), found);
}

bool MemoryFile::OpenFromDisk(const std::string& path)
{
    // Opened without waiting: a pipe or device in a file's place would
    // otherwise hold the open until something writes to it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return false;
    }
    std::unique_ptr<FILE, FileCloser> file(::fdopen(descriptor, "rb"));
    if (!file) {
        ::close(descriptor);
        return false;
    }
    if (info.st_size < 0 || static_cast<long long>(info.st_size) > kMaxDiskFileSize)
        return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    m_bytes.swap(bytes);
    m_position = 0;
    return true;
}

int MemoryFile::Size() const
{
    return static_cast<int>(m_bytes.size());
}

const unsigned char* MemoryFile::Data() const
{
    return m_bytes.empty() ? nullptr : m_bytes.data();
}

unsigned char* MemoryFile::Data()
{
    return m_bytes.empty() ? nullptr : m_bytes.data();
}

unsigned MemoryFile::GetPosition() const
{
    return m_position;
}

void MemoryFile::SetPosition(unsigned position)
{
    m_position = position;
}

unsigned MemoryFile::Read(void* buffer, unsigned count)
{
    const size_t size = m_bytes.size();
    if (m_position >= size)
        return 0;
    const unsigned n = static_cast<unsigned>(std::min<size_t>(count, size - m_position));
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return n;
}

char* MemoryFile::ReadLine(char* buffer, unsigned capacity)
{
    // Below 2 no byte could be copied and the cursor would never move.
    if (capacity < 2)
        return nullptr;
    const size_t size = m_bytes.size();
    if (m_position >= size)
        return nullptr;
    unsigned copied = 0;
    while (m_position < size && copied < capacity - 1 && !IsLineBreak(m_bytes[m_position]))
        buffer[copied++] = static_cast<char>(m_bytes[m_position++]);
    if (m_position < size && IsLineBreak(m_bytes[m_position]))
        while (m_position < size && IsLineBreak(m_bytes[m_position]))
            ++m_position;
    buffer[copied] = '\0';
    return buffer;
}

bool MemoryFile::CopyData(void* buffer, unsigned count) const
{
    const size_t n = std::min<size_t>(count, m_bytes.size());
    if (n > 0)
        std::memcpy(buffer, m_bytes.data(), n);
    return n == count;
}

bool MemoryFile::Append(const void* data, unsigned count)
{
    if (count > 0) {
        const unsigned char* bytes = static_cast<const unsigned char*>(data);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    }
    return true;
}

bool MemoryFile::AppendString(const String& text)
{
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return true;
}

const String& MemoryFile::GetFileName() const
{
    return m_name;
}

void MemoryFile::SetFileName(const String& name)
{
    m_name = NormalizeSeparators(name);
    m_userCopy.clear();
}

bool MemoryFile::Save()
{
    // A failure leaves its reason for the caller; a refused name leaves none.
    platform::LastError::Set(0);
    m_name = NormalizeSeparators(m_name);
    if (m_name.empty()) {
        Log::Write("MemoryFile::Save : No file name");
        return false;
    }
    if (IsPlayerFileName(m_name)) {
        Log::Printf("MemoryFile::Save : Refused '%s', the name of one of the player's own files", m_name.c_str());
        return false;
    }
    const String copy = UserCopyOf(m_name);
    if (copy.empty() && !IsWritableAsItStands(m_name)) {
        Log::Printf("MemoryFile::Save : Refused file name '%s'", m_name.c_str());
        return false;
    }
    const String& target = copy.empty() ? m_name : copy;
    if (!CreateDirectories(target)) {
        LogFailure("MemoryFile::Save : Could not create the folders of '" + target + "'");
        return false;
    }
    if (!ReplaceFile(target.Std(), m_bytes)) {
        LogFailure("MemoryFile::Save : Could not write '" + target + "'");
        return false;
    }
    m_bytes.clear();
    m_position = 0;
    m_userCopy.clear();
    return true;
}

bool MemoryFile::SaveAs(const String& name)
{
    SetFileName(name);
    return Save();
}

void MemoryFile::SetBytes(std::vector<unsigned char>&& bytes)
{
    m_bytes = std::move(bytes);
    m_position = 0;
    m_userCopy.clear();
}
