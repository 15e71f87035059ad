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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// The engine as the program runs it: its name in the loader's list of loaded
// objects, the file that /proc/self/maps maps it from, and the build id of the
// object; empty if no engine is loaded.
struct Engine {
  std::string name;
  std::string file;
  std::string buildId;
};

Engine loadedEngine() {
  Engine engine;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& engine = *static_cast<Engine*>(data);
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("libGravcol.so") == std::string::npos) return 0;
        engine.name = name;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& segment = info->dlpi_phdr[i];
          if (segment.p_type != PT_NOTE) continue;
          auto* note = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
          const auto* end = note + segment.p_memsz;
          while (note + sizeof(ElfW(Nhdr)) <= end) {
            const auto* header = reinterpret_cast<const ElfW(Nhdr)*>(note);
            const unsigned char* noteName = note + sizeof(ElfW(Nhdr));
            const unsigned char* desc = noteName + ((header->n_namesz + 3) & ~3u);
            if (header->n_type == NT_GNU_BUILD_ID && header->n_namesz == 4 &&
                std::memcmp(noteName, "GNU", 4) == 0) {
              static const char kHex[] = "0123456789abcdef";
              for (unsigned k = 0; k < header->n_descsz; ++k) {
                engine.buildId += kHex[desc[k] >> 4];
                engine.buildId += kHex[desc[k] & 15];
              }
            }
            note = desc + ((header->n_descsz + 3) & ~3u);
          }
        }
        // The mapping at the object's first address.
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
          const auto path = line.find('/');
          if (path != std::string::npos && std::stoull(line, nullptr, 16) == info->dlpi_addr) {
            engine.file = line.substr(path);
            break;
          }
        }
        return 1;
      },
      &engine);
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
      std::printf("engine file: %s\n", engine.file.c_str());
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
