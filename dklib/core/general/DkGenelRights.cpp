// Rights checks of the product-line general component: the right keys of the signed-in
// user, the checks a record card runs before it inserts, edits or deletes, the branch
// and offline checks, and the port check. (The forced sign-off closes forms, so it sits
// beside the form routines in dklib/controls.)
#include "dklib/core/general/DkGenelU.h"

#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/Dialogs.h"

#include <QHostAddress>
#include <QTcpServer>

using namespace DkGenel;

namespace {
const QString CLineBreak = QStringLiteral("\r\n");

// A list that was never created holds nothing, so callers pass the raw pointer without testing it
// for null first.
bool InList(const TStringList *AList, const QString &AValue) { return AList && AList->IndexOf(AValue) >= 0; }
// Null and empty count alike. DataSetYetkiKontrol reads both as "no restriction", and a filled
// list as the only names allowed.
bool Filled(const TStringList *AList) { return AList && AList->Count() > 0; }
} // namespace

bool TDkZenvaraGenelCmp::YetkilimiFunc() const { return Yetkili || YetkiliDuzeyi; }

// With YetkiliyiDahilEt false the administrator gets no shortcut and needs the key in
// PersonelYetkiList like anyone else.
bool TDkZenvaraGenelCmp::YetkiKontrol(const QString &YetkiAdi, bool YetkiliyiDahilEt) const {
  if (YetkiliyiDahilEt && Yetkili)
    return true;
  return InList(PersonelYetkiList.get(), YetkiAdi);
}

// The checks run in order, and the first one that fails shows its message and gives false. This
// routine raises nothing itself, so the caller has to stop the operation on false.
bool TDkZenvaraGenelCmp::DataSetYetkiKontrol(TDsYetkiKontrol Drm, const QString &YetkiName, QWidget *Control,
                                             const QString &DigerKulYet, const QString &DBKaydeden,
                                             const QString &DBDegistiren) {
  // 1. The administrator.
  if (Yetkili)
    return true;
  const QString Kullanici = _(QStringLiteral("Kullanıcı")) + QStringLiteral(" : ") + PersonelAdi + QLatin1Char(' ') +
                            PersonelSoyadi + CLineBreak;
  // 2. The right of the operation.
  if (!YetkiKontrol(YetkiName, true)) {
    QString Neden;
    switch (Drm) {
    case dytEkle: Neden = _(QStringLiteral("Kayıt eklemek için yetkiniz yok.")); break;
    case dytDuzenle: Neden = _(QStringLiteral("Kayıt düzenlemek için yetkiniz yok.")); break;
    case dytSil: Neden = _(QStringLiteral("Kayıt silmek için yetkiniz yok.")); break;
    }
    MesajBilgi(Kullanici + Neden, MesajTipi, Control);
    return false;
  }
  // 3. to 5. Records of other users.
  const bool BaskasininKaydi = !DigerKulYet.isEmpty() && DBKaydeden != LoginUserName && !YetkiKontrol(DigerKulYet, true);
  // The two name lists work alike. With Yetki_Kayd_Personeller holding A and B, a record saved by
  // C is refused, while one saved by A, by the signed-in user or with a blank name passes this
  // test.
  const bool KaydedenDisarida = !DBKaydeden.trimmed().isEmpty() && DBKaydeden != LoginUserName &&
                                Filled(Yetki_Kayd_Personeller.get()) && !InList(Yetki_Kayd_Personeller.get(), DBKaydeden);
  const bool DegistirenDisarida = !DBDegistiren.trimmed().isEmpty() && DBDegistiren != LoginUserName &&
                                  Filled(Yetki_Degs_Personeller.get()) &&
                                  !InList(Yetki_Degs_Personeller.get(), DBDegistiren);
  if (BaskasininKaydi || KaydedenDisarida || DegistirenDisarida) {
    MesajBilgiB(Kullanici + _(QStringLiteral("Diğer kullanıcılara ait kayıtları^Mdüzenleme/silme yetkiniz yok.")),
                Control);
    return false;
  }
  // 6. Allowed.
  return true;
}

// Returning normally means the card may go on, so callers need no result. An empty AktifSube
// switches the check off.
void TDkZenvaraGenelCmp::SubeKayitKontrol(const QString &VTSube, const QString &AktifSube, QWidget *Control,
                                          bool aDigerSubeDuzenle) {
  if (AktifSube.isEmpty() || AktifSube == VTSube)
    return;
  if (!aDigerSubeDuzenle) {
    MesajBilgiExit(true, _(QStringLiteral("Sadece aktif şubeye ait kayıtlarda işlem yapabilirsiniz.")), MesajTipi,
                   Control);
    return;
  }
  const QString Soru = _(QStringLiteral("Farklı bir şubenin kaydı düzenlemeye alınacaktır!")) + CLineBreak +
                       _(QStringLiteral("Devam etmek istiyor musunuz?"));
  // Abort leaves by exception and so stops the caller's operation too. The second button is
  // preset, so a hasty Enter does not accept the change of branch.
  if (MesajYESNO(Soru, MB_DEFBUTTON2, MB_ICONQUESTION) == IDNO)
    Abort();
}

void TDkZenvaraGenelCmp::OfflineDataKontrol(TDataSet *Ds, QWidget *Control, bool InsYetkiYok) {
  if (!OffLineMode)
    return;
  if (InsYetkiYok) {
    MesajBilgiExit(true, _(QStringLiteral("Offline modda iken bu bölümde veri girişi/silme işlemi yapılamaz.")),
                   MesajTipi, Control);
    return;
  }
  // FindField gives null for a missing column where FieldByName would raise, so a dataset without
  // OFFLINE_DURUM passes unchecked, as does a null dataset.
  TField *Durum = Ds ? Ds->FindField(QStringLiteral("OFFLINE_DURUM")) : nullptr;
  if (!Durum)
    return;
  // Only 10 and 20 block the operation; every other value passes.
  switch (Durum->AsInteger()) {
  case 10:
    MesajBilgiExit(true, _(QStringLiteral("Merkezden gelen veriler üzerinde düzenleme/silme işlemi yapılamaz.")),
                   MesajTipi, Control);
    break;
  case 20:
    MesajBilgiExit(true, _(QStringLiteral("Merkeze gönderilmiş veriler üzerinde düzenleme/silme işlemi yapılamaz.")),
                   MesajTipi, Control);
    break;
  default: break;
  }
}

bool TDkZenvaraGenelCmp::Portkontrol(const QString &APort) {
  bool Ok = false;
  // The conversion also checks the range: " 8080 " passes after trimming, while "70000" exceeds 16
  // bits and fails just like "abc" or an empty text.
  const quint16 Port = APort.trimmed().toUShort(&Ok);
  if (!Ok)
    return false;
  // Listens on the IPv4 any-address (every interface) and closes again at once.
  QTcpServer Server;
  // The answer holds for this moment only, since another program can take the port as soon as it
  // is closed again.
  const bool Listening = Server.listen(QHostAddress::AnyIPv4, Port);
  Server.close();
  return Listening;
}
