// SPDX-License-Identifier: MIT
#include "platform/library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime.h"
#include "platform/qt/qt_platform.h"

// The program's own ELF header, placed there by the linker.
extern "C" const ElfW(Ehdr) __ehdr_start;  // NOLINT(bugprone-reserved-identifier): the linker's name

namespace platform {

namespace {

// Where the loader keeps its cache of the libraries in the system's folders.
constexpr char kSystemCache[] = "/etc/ld.so.cache";

// Handles of the libraries loaded so far, by the name the program declared.
std::map<std::string, void*>& loadedLibraries() {
  static std::map<std::string, void*> libraries;
  return libraries;
}

// Whether a folder is one of the system's default folders of libraries: /lib,
// /usr/lib, their lib64 forms and their multiarch folders (/usr/lib/x86_64-linux-gnu).
bool isDefaultFolder(std::string_view folder) {
  constexpr std::array<std::string_view, 4> kRoots{"/lib", "/usr/lib", "/lib64", "/usr/lib64"};
  return std::ranges::any_of(kRoots, [folder](std::string_view root) {
    if (!folder.starts_with(root)) return false;
    // The folder itself, or one folder in it.
    const std::string_view rest = folder.substr(root.size());
    return rest.empty() || (rest.size() > 1 && rest[0] == '/' && rest.find('/', 1) == std::string_view::npos);
  });
}

// The files that dlopen tries for a name without a slash, in its order: the name in
// each folder of the program's DT_RPATH with $ORIGIN filled in, of LD_LIBRARY_PATH as
// the process started with it and of DT_RUNPATH; then what the system's cache
// (ld.so.cache) gives for the name; then the name in the system's default folders.
// glibc lists the folders without saying which list each comes from, so the default
// folders are told by their names, as the run of them that ends the list.
std::vector<std::string> searchPaths(const std::string& file) {
  void* program = dlopen(nullptr, RTLD_NOW);
  Dl_serinfo size{};
  if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return {};
  std::vector<std::max_align_t> storage(size.dls_size / sizeof(std::max_align_t) + 1);
  auto* info = reinterpret_cast<Dl_serinfo*>(storage.data());
  info->dls_size = size.dls_size;
  info->dls_cnt = size.dls_cnt;
  if (dlinfo(program, RTLD_DI_SERINFO, info) != 0) return {};
  std::vector<std::string> folders;
  for (unsigned int i = 0; i < info->dls_cnt; ++i) folders.emplace_back(info->dls_serpath[i].dls_name);

  auto defaults = folders.end();
  while (defaults != folders.begin() && isDefaultFolder(*(defaults - 1))) --defaults;
  const auto inFolder = [&file](const std::string& folder) { return std::string(folder).append("/").append(file); };
  std::vector<std::string> paths;
  std::transform(folders.begin(), defaults, std::back_inserter(paths), inFolder);
  for (std::string& path : qt::cachedLibraryPaths(kSystemCache, file)) paths.push_back(std::move(path));
  std::transform(defaults, folders.end(), std::back_inserter(paths), inFolder);
  return paths;
}

enum class Candidate {
  kAbsent,     // no file of that name here: the loader searches on
  kOtherKind,  // an ELF object of another class or machine: the loader passes over it too
  kTooShort,   // an object of this program's kind that ends before what its headers describe
  kForLoader,  // the file the loader takes: it loads it, or says itself why not
};

// Whether the loader can map the file without touching a page past its end: it maps
// every loadable segment from the file and faults (SIGBUS) on the first page that the
// file no longer has. What it reads with plain reads (a file shorter than an ELF
// header, a foreign or malformed header, a folder) it reports itself.
Candidate examine(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Candidate::kAbsent;
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};

  struct stat status {};
  ElfW(Ehdr) header{};
  if (fstat(fd, &status) != 0 ||
      pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return Candidate::kForLoader;
  if (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS] ||
      header.e_machine != __ehdr_start.e_machine)
    return Candidate::kOtherKind;
  if (header.e_phentsize != sizeof(ElfW(Phdr))) return Candidate::kForLoader;

  const auto fileSize = static_cast<std::uint64_t>(status.st_size);
  const auto inFile = [fileSize](std::uint64_t offset, std::uint64_t length) {
    return offset <= fileSize && length <= fileSize - offset;
  };
  const std::uint64_t tableSize = std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
  if (!inFile(header.e_phoff, tableSize)) return Candidate::kTooShort;
  // The loader never reads the section table, but the linker writes it last: a file
  // cut short behind its segments still ends before it.
  if (header.e_shoff != 0 && !inFile(header.e_shoff, std::uint64_t{header.e_shnum} * header.e_shentsize))
    return Candidate::kTooShort;
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (pread(fd, segments.data(), tableSize, static_cast<off_t>(header.e_phoff)) !=
      static_cast<ssize_t>(tableSize))
    return Candidate::kTooShort;
  for (const ElfW(Phdr) & segment : segments)
    if (!inFile(segment.p_offset, segment.p_filesz)) return Candidate::kTooShort;
  return Candidate::kForLoader;
}

// A damaged library file must not take the program down before it can say so: the
// file that dlopen will map is found along the same search and looked at first.
void checkBeforeLoading(const char* library, const std::string& file) {
  for (const std::string& path : searchPaths(file)) {
    switch (examine(path)) {
      case Candidate::kAbsent:
      case Candidate::kOtherKind:
        continue;
      case Candidate::kTooShort:
        RaiseError(ErrorNumber::kLibraryNotLoaded,
                   "Cannot load library " + std::string(library) + " (" + path + ": file too short)");
      case Candidate::kForLoader:
        return;
    }
  }
}

void* loadLibrary(const char* library) {
  auto& libraries = loadedLibraries();
  if (auto it = libraries.find(library); it != libraries.end()) return it->second;
  // A name without a slash: dlopen looks along the program's own search path (this
  // code is linked into it), then in the system's cache and default folders; never
  // in the current folder.
  const std::string file = "lib" + std::string(library) + ".so.1";
  checkBeforeLoading(library, file);
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    RaiseError(ErrorNumber::kLibraryNotLoaded, "Cannot load library " + std::string(library) +
                                                   (why != nullptr ? " (" + std::string(why) + ")" : ""));
  }
  libraries.emplace(library, handle);
  return handle;
}

}  // namespace

// The system's cache: a header of 48 bytes, then one entry of 24 bytes per library
// (its flags; the offsets of its file name and of its path, from the start of the
// file; a version and hardware-capability bits, which the loader alone reads), then
// the strings that the offsets point into.
std::vector<std::string> qt::cachedLibraryPaths(const std::string& cache, const std::string& file) {
  constexpr char kMagic[] = "glibc-ld.so.cache1.1";
  constexpr std::size_t kHeaderSize = 48, kEntrySize = 24, kCountAt = 20;
  constexpr std::size_t kNameAt = 4, kPathAt = 8;

  std::ifstream in(cache, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeaderSize || bytes.compare(0, sizeof kMagic - 1, kMagic) != 0) return {};
  const auto word = [&bytes](std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
  };
  // The string at an offset, or nothing where it doesn't end inside the file.
  const auto text = [&bytes](std::uint32_t at) -> std::optional<std::string_view> {
    if (at >= bytes.size()) return std::nullopt;
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string::npos) return std::nullopt;
    return std::string_view(bytes).substr(at, end - at);
  };

  const std::uint64_t count = word(kCountAt);
  if (kHeaderSize + count * kEntrySize > bytes.size()) return {};
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = kHeaderSize + i * kEntrySize;
    const auto name = text(word(entry + kNameAt));
    const auto path = text(word(entry + kPathAt));
    if (name && path && *name == file) paths.emplace_back(*path);
  }
  return paths;
}

void* BindLibraryFunction(const char* library, const char* function) {
  void* handle = loadLibrary(library);
  dlerror();
  void* address = dlsym(handle, function);
  if (address == nullptr)
    RaiseError(ErrorNumber::kEntryPointNotFound,
               "Cannot find function " + std::string(function) + " in library " + std::string(library));
  return address;
}

}  // namespace platform
