// SPDX-License-Identifier: MIT
// Preloaded into an installed Tesselin (LD_PRELOAD) to see from outside that it runs:
// when the program shows its first window, the probe prints the window's caption,
// the name and the build id of the engine library that the program loaded, and the
// names under which a desktop knows the program, then ends the process with status 0.
#include <link.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The engine as the program runs it: the file name of its mapping in /proc/self/maps
// and the build id of the object loaded there, or "" if no engine is loaded. The
// program may load a sealed memory copy of the file its loader took, mapped as
// "/memfd:libGravcol.so.1 (deleted)", so its loaded name (/proc/self/fd/N, closed
// since) says nothing; the build id says which file it was.
struct Engine {
  std::string name;
  std::string buildId;
};

Engine loadedEngine() {
  Engine engine;
  std::uintptr_t start = 0;
  std::ifstream maps("/proc/self/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto path = line.find('/');
    if (path == std::string::npos || line.find("libGravcol.so", path) == std::string::npos) continue;
    start = std::stoull(line, nullptr, 16);
    std::string name = line.substr(path);
    if (const auto deleted = name.find(" (deleted)"); deleted != std::string::npos) name.erase(deleted);
    engine.name = name.substr(name.find_last_of("/:") + 1);
    break;
  }
  if (start == 0) return engine;
  struct Search {
    std::uintptr_t address;
    std::string* buildId;
  } search{start, &engine.buildId};
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& [address, buildId] = *static_cast<Search*>(data);
        bool inside = false;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          const std::uintptr_t from = info->dlpi_addr + segment.p_vaddr;
          if (segment.p_type == PT_LOAD && address >= (from & ~std::uintptr_t{0xfff}) &&
              address < from + segment.p_memsz)
            inside = true;
        }
        if (!inside) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_NOTE) continue;
          auto* note = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
          const auto* end = note + segment.p_memsz;
          while (note + sizeof(ElfW(Nhdr)) <= end) {
            const auto* header = reinterpret_cast<const ElfW(Nhdr)*>(note);
            const unsigned char* name = note + sizeof(ElfW(Nhdr));
            const unsigned char* desc = name + ((header->n_namesz + 3) & ~3u);
            if (header->n_type == NT_GNU_BUILD_ID && header->n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0) {
              static const char kHex[] = "0123456789abcdef";
              for (unsigned k = 0; k < header->n_descsz; ++k) {
                *buildId += kHex[desc[k] >> 4];
                *buildId += kHex[desc[k] & 15];
              }
              return 1;
            }
            note = desc + ((header->n_descsz + 3) & ~3u);
          }
        }
        return 1;
      },
      &search);
  return engine;
}

class Reporter : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Show && object->isWidgetType() &&
        static_cast<QWidget*>(object)->isWindow()) {
      std::printf("window: %s\n", static_cast<QWidget*>(object)->windowTitle().toUtf8().constData());
      const Engine engine = loadedEngine();
      std::printf("engine: %s\n", engine.name.c_str());
      std::printf("engine build id: %s\n", engine.buildId.c_str());
      // On X11 the window's class is the application name; under Wayland the desktop
      // file name is the window's app id.
      std::printf("application name: %s\n", QCoreApplication::applicationName().toUtf8().constData());
      std::printf("desktop file name: %s\n", QGuiApplication::desktopFileName().toUtf8().constData());
      std::fflush(nullptr);
      std::_Exit(0);
    }
    return false;
  }
};

void installReporter() {
  QCoreApplication::instance()->installEventFilter(new Reporter(QCoreApplication::instance()));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installReporter)
