#pragma once
// The main window on the parallel port, with every byte written recorded together with the
// virtual time it was written at.
#include <QFile>
#include <QFileInfo>
#include <utility>
#include <vector>

#include "kettle.h"

class TimedPort : public PortOutput {
public:
  struct Write {
    uint64_t at;  // Millis() of the virtual clock
    uint8_t value;
  };
  explicit TimedPort(const Clock& clock) : clock_(clock) {}
  bool Out32(uint16_t, uint8_t value) override {
    writes.push_back({clock_.Millis(), value});
    return true;
  }

  // Each change of `bit` in the bytes written from `from` on: when (ms after `from`) and to
  // what. The bit counts as off before the first write.
  std::vector<std::pair<uint64_t, bool>> Edges(int bit, uint64_t from) const {
    std::vector<std::pair<uint64_t, bool>> edges;
    bool state = false;
    for (const Write& w : writes) {
      const bool on = (w.value & bit) != 0;
      if (w.at >= from && on != state) edges.push_back({w.at - from, on});
      state = on;
    }
    return edges;
  }
  size_t WritesSince(uint64_t from) const {
    size_t n = 0;
    for (const Write& w : writes) n += w.at >= from;
    return n;
  }
  std::vector<Write> writes;

private:
  const Clock& clock_;
};

struct RelayKettle {
  RelayKettle() {
    f.LoadSetupFile(k.path(QStringLiteral("Setup\\Setup.txt")));
    // On the settings tab too, so that a save of the settings keeps the interface.
    f.ComboBox1->SetText(QStringLiteral("LPT"));
    f.Setup.HardwareInterface = QStringLiteral("LPT");
  }
  uint64_t now() const { return k.clock.Millis(); }
  // The file name of the picture an image shows, empty when it shows none.
  static QString Picture(const TImage* image) { return QFileInfo(image->FileName()).fileName(); }
  // Takes a picture away for the time of a test and puts it back afterwards.
  struct MissingPicture {
    MissingPicture(const RelayKettle& r, const QString& relative) : path(r.k.path(relative)) {
      QFile::rename(path, path + QStringLiteral(".weg"));
    }
    ~MissingPicture() { QFile::rename(path + QStringLiteral(".weg"), path); }
    QString path;
  };
  std::vector<QString> ErrorBoxes() const { return k.dialogs.ErrorBoxTexts(); }
  // The error box text of a picture that cannot be loaded.
  QString PictureError(const QString& relative) const {
    return QStringLiteral("Datei %1 kann nicht geöffnet werden.").arg(f.DataPath(relative));
  }

  Kettle k{Kettle::NoWindow};
  TimedPort port{k.clock};
  TForm1& f = Build();

private:
  TForm1& Build() {
    Platform services = k.platform();
    services.port = &port;
    k.owned = std::make_unique<TForm1>(services);
    k.form = k.owned.get();
    return *k.form;
  }
};
