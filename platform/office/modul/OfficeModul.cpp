// The office module: the bridge's UNO side behind IOfficeModul. It links Qt and the
// office SDK's runtime only and sees nothing of the program but the interface's header.
#include "platform/office/OfficeModulIntf.h"
#include "platform/office/modul/OfficeUno_p.h"

#include <QObject>

namespace {

// The cast is unchecked, so the connection must be one that this module's Baglan returned. The
// result shares ownership with ABaglanti, and a null pointer stays null.
OfficeUno::TOfficeConnectionRef Baglantisi(const std::shared_ptr<Office::IOfficeBaglanti> &ABaglanti) {
  return std::static_pointer_cast<OfficeUno::TOfficeConnection>(ABaglanti);
}

} // namespace

// The plugin's root object, created by Qt's plugin loader. Q_INTERFACES lets qobject_cast find
// IOfficeModul on it, and QObject must remain the first base class for moc. As Q_OBJECT stands in
// a .cpp file, the .moc include at the end is needed.
class TOfficeModul : public QObject, public Office::IOfficeModul {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID IOfficeModul_iid)
  Q_INTERFACES(Office::IOfficeModul)

public:
  std::shared_ptr<Office::IOfficeBaglanti> Baglan(void (*AYeniSurecte)()) override {
    return OfficeUno::OfficeConnect(AYeniSurecte);
  }
  QList<qint64> BaslatilanSurecler() const override { return OfficeUno::OfficeStartedProcessIds(); }
  std::unique_ptr<Office::IOfficeBelge> BelgeYukle(const std::shared_ptr<Office::IOfficeBaglanti> &ABaglanti,
                                                   const QString &ADosya, bool AGizli) override {
    // The concrete document is handed over as its interface; the caller owns it and deletes it
    // through the interface's virtual destructor.
    return OfficeUno::TOfficeDocument::Load(Baglantisi(ABaglanti), ADosya, AGizli);
  }
  std::unique_ptr<Office::IOfficeBelge> YeniBelge(const std::shared_ptr<Office::IOfficeBaglanti> &ABaglanti,
                                                  bool AGizli) override {
    return OfficeUno::TOfficeDocument::NewText(Baglantisi(ABaglanti), AGizli);
  }
  std::unique_ptr<Office::IOfficeHesapTablosu>
  HesapTablosuYukle(const std::shared_ptr<Office::IOfficeBaglanti> &ABaglanti, const QString &ADosya,
                    bool AGizli) override {
    // Spreadsheets take the same path as text documents: the connection is cast back, then the UNO
    // class loads the file.
    return OfficeUno::TOfficeSpreadsheet::Load(Baglantisi(ABaglanti), ADosya, AGizli);
  }
  std::unique_ptr<Office::IOfficeHesapTablosu>
  YeniHesapTablosu(const std::shared_ptr<Office::IOfficeBaglanti> &ABaglanti, bool AGizli) override {
    return OfficeUno::TOfficeSpreadsheet::New(Baglantisi(ABaglanti), AGizli);
  }
};

#include "OfficeModul.moc"
