// SPDX-License-Identifier: MIT
#include "platform/library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/runtime.h"

// The program's own ELF header, placed there by the linker.
extern "C" const ElfW(Ehdr) __ehdr_start;  // NOLINT(bugprone-reserved-identifier): the linker's name

namespace platform {

namespace {

// Handles of the libraries loaded so far, by the name the program declared.
std::map<std::string, void*>& loadedLibraries() {
  static std::map<std::string, void*> libraries;
  return libraries;
}

// The folders that dlopen searches for a name without a slash, in its order: the
// program's DT_RPATH with $ORIGIN filled in, LD_LIBRARY_PATH as the process started
// with it, DT_RUNPATH, then the system's default folders. glibc consults its cache
// (ld.so.cache) just before the default folders; a library that only the cache finds
// elsewhere is not in this list.
std::vector<std::string> searchFolders() {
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
  return folders;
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
  for (const std::string& folder : searchFolders()) {
    const std::string path = std::string(folder).append("/").append(file);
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
