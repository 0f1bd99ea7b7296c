#include "misafira/shell/AnaFormU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Graphics.h"
#include "platform/vcl/Messages.h"

TAnaF *AnaF = nullptr;

bool IkinciKopya = false;
bool ProgramYukleniyor = true;
bool GeriYuklemeIstegi = false;
bool SilmeOnayi = true;
bool gOnlineIslemMesgul = false;
QString SonRaporAyarDosyasi;

namespace {

// The workstation settings in the store's order with their defaults.
struct TAyarVarsayilan {
  const char *Name;
  QString Value;
};

QList<TAyarVarsayilan> AyarIniVarsayilanlari() {
  return {
      {"OTOYEDEK", QStringLiteral("True")},
      {"YEDEKDIZIN", QStringLiteral("~/DK_YEDEK/Misafira")},
      {"YEDEKTURU", QStringLiteral("0")},
      {"PROGDIL", QStringLiteral("0")},
      {"DBCHARSET", QString()},
      {"DBCOLLATE", QString()},
      {"MESAJ_TIPI", QStringLiteral("2")},
      {"FORMHEADER_FONTCOLOR", QStringLiteral("$0037405D")},
      {"FORMHEADER_STARTCOLOR", QStringLiteral("$00D7D9E8")},
      {"FORMHEADER_ENDCOLOR", QStringLiteral("$003E456C")},
      {"BASLANGIC", QStringLiteral("0")},
      {"DIL", QStringLiteral("turkish")},
      {"SERVER", QStringLiteral("True")},
      {"NAVIGATOR_GIZLE", QStringLiteral("False")},
      {"FORMHEADER_GIZLE", QStringLiteral("False")},
      {"YARDIM_UYARI", QStringLiteral("False")},
      {"KIMLIKKULLAN", QStringLiteral("0")},
      {"KIMLIKYOL", QString()},
      {"XMLYOL", QString()},
      {"REZ_KAT", QStringLiteral("True")},
      {"OZEL_KOD_1", QStringLiteral("Özel Kod 1")},
      {"OZEL_KOD_2", QStringLiteral("Özel Kod 2")},
      {"OZEL_KOD_3", QStringLiteral("Özel Kod 3")},
      {"MisafirOZELKOD1", QStringLiteral("Özel Kod 1")},
      {"MisafirOZELKOD2", QStringLiteral("Özel Kod 2")},
      {"MisafirOZELKOD3", QStringLiteral("Özel Kod 3")},
      {"AKBS_KULLAN", QStringLiteral("False")},
      {"MENU_TIPI", QStringLiteral("1")},
      {"MDI_TURU", QStringLiteral("0")},
      {"PERF_KAYIT_SAYISI", QStringLiteral("False")},
      {"USTMENU", QStringLiteral("False")},
      {"CARI_GENEL_ARAMA", QString()},
      {"MISAFIR_GENEL_ARAMA", QString()},
      {"REZERVASYON_GENEL_ARAMA", QString()},
  };
}

// An integer text of the settings; a leading "$" marks hexadecimal.
bool AyarRenk(const QString &AText, TColor &AColor) {
  int V = 0;
  if (!TryStrToInt(AText.trimmed(), V))
    return false;
  AColor = static_cast<TColor>(V);
  return true;
}

} // namespace

TAnaF::TAnaF(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("AnaF"));
  FSAyar = new TDkStorage(this);
  FSAyar->SetName(QStringLiteral("FSAyar"));
  for (const TAyarVarsayilan &V : AyarIniVarsayilanlari())
    FSAyar->SetStoredValue(QString::fromLatin1(V.Name), V.Value);

  DKFormHeader1 = new TDKFormHeader(this);
  DKFormHeader1->SetName(QStringLiteral("DKFormHeader1"));
  DKFormHeader1->SetParent(this);
  DKFormHeader1->SetVisible(false);
  DKFormHeader1->SetTitleFontColor(ColorToQColor(0x0037405D));
  DKFormHeader1->SetStartColor(ColorToQColor(0x00D7D9E8));
  DKFormHeader1->SetEndColor(ColorToQColor(0x003E456C));
}

TAnaF::~TAnaF() {
  if (AnaF == this)
    AnaF = nullptr;
}

void TAnaF::WndProc(TMessage &Message) { TForm::WndProc(Message); }

void TAnaF::AssignFormHeader(TObject *Sender) {
  auto *H = dynamic_cast<TDKFormHeader *>(Sender);
  if (!H)
    return;
  auto Colour = [this](const char *AKey, const QColor &AFallback) {
    TColor C = 0;
    if (AyarRenk(FSAyar->GetStoredValue(QString::fromLatin1(AKey)).toString(), C))
      return ColorToQColor(C);
    return AFallback;
  };
  H->SetTitleFontColor(Colour("FORMHEADER_FONTCOLOR", DKFormHeader1->TitleFontColor()));
  H->SetStartColor(Colour("FORMHEADER_STARTCOLOR", DKFormHeader1->StartColor()));
  H->SetEndColor(Colour("FORMHEADER_ENDCOLOR", DKFormHeader1->EndColor()));
}

void TAnaF::OtomatikSureAyarla(TSureAyarTipi) {}

QString ProgramBaslik() { return QStringLiteral("Dolmatek Misafira"); }
QString ProgramAdi() { return QStringLiteral("Misafira"); }
QString ProgramKodu() { return QStringLiteral("MISAFIRA"); }
QString ProgramSurumu() { return QStringLiteral(MISAFIRA_PROGRAM_VERSION); }
