/*
 * Builds integration XML as a list of lines in memory and writes it out as one UTF-8 file.
 * StartXML picks the document type, deletes the old file and queues the declaration and the
 * connection header; the Add and Start methods then append records and sections through WriteStr,
 * AEnd closes the open section and EndXML the root. The bytes reach the disk through SaveToFile,
 * which the destructor also calls. ServerInfoYaz runs the same header code with a writer of its
 * own and stores just the settings block.
 */
#include "dklib/ZenvaraSirketGenel/ZenvaraEntU.h"

#include "dklib/ZenvaraSirketGenel/DkSunucuKimligiU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/ProgramFolder.h"

#include <QFile>
#include <QSaveFile>

namespace {

// One row per TZXType value. An empty name means the type has no such element, so AddFatura,
// StartFaturaHrk and StartFaturaKur need a type whose row names it.
struct TZEntTur {
  const char *Kok;
  const char *Surum;
  const char *Kayit;
  const char *Hareket;
  const char *Kur;
};

// Root element, format version, record element, movement and rate sections per type.
constexpr TZEntTur CZEntTurler[] = {
    {"ZFT", "DKZFT1.02.03", "FATURA", "FATURAHAREKET", "FATURAKUR"},
    {"ZCH", "DKZCH1.02.03", "CARIHAREKET", "", ""},
    {"ZSH", "DKZSH1.02.03", "STOKHAREKET", "", ""},
    {"ZSP", "DKZSP1.02.03", "SIPARIS", "SIPARISHAREKET", "SIPARISKUR"},
    {"ZCR", "DKZCR1.02.03", "CARI", "", ""},
    {"ZKH", "DKZKH1.02.03", "KASAHAREKET", "", ""},
    {"ZIR", "DKZIR1.02.03", "IRSALIYE", "IRSALIYEHAREKET", "IRSALIYEKUR"},
    {"ZADGM", "DKZADGM1.02.03", "", "", ""},
    {"ZCS", "DKZCS1.02.03", "CEKSENET", "", ""},
    {"ZST", "DKZST1.02.03", "STOK", "", ""},
    {"ZGM", "DKZGM1.02.03", "", "", ""},
    {"ZTK", "DKZTEK1.02.01", "TEKLIF", "TEKLIFHAREKET", "TEKLIFKUR"},
    {"ZKT", "DKZKSTRS1.02.01", "KASATRANSFER", "", ""},
    {"ZDE", "", "", "", ""},
    {"ZSR", "DKZSF1.02.01", "SERVIS", "", ""},
    {"ZBNTR", "DKZBNTRS1.02.01", "BANKATRANSFER", "", ""},
    {"ZBSTURT", "DKZBSTURYAP1.02.01", "", "", ""},
    {"ZDEPOTRS", "DKZDEPOTRS1.02.01", "", "", ""},
    {"ZSVK", "DKZSVK1.02.01", "", "", ""},
    {"ZSVKPLNYKL", "DKZSVKPLNYKL1.02.01", "", "", ""},
};

// The enum value is the row index, so the table and TZXType must keep the same order and length;
// zxSiparis, value 3, finds the ZSP row.
const TZEntTur &ZEntTur(TZXType T) { return CZEntTurler[static_cast<int>(T)]; }

QString ZEntEleman(const QString &AAd, const QString &ADeger) {
  return QLatin1Char('<') + AAd + QLatin1Char('>') + TZEntXML::XMLSpecialChange(ADeger) + QStringLiteral("</") + AAd +
         QLatin1Char('>');
}

// True is -1 here, while DBISUNICODE and OSAUTHENT in the same header use 1; keep the two forms
// apart when adding a field.
QString ZEntBayrak(bool A) { return A ? QStringLiteral("-1") : QStringLiteral("0"); }

QString ZEntAnahtarOku() {
  try {
    TMemIniFile Ini(ProgramFolder() + QStringLiteral("Settings/Kurulum.ini"));
    return Ini.ReadString(QStringLiteral("Entegrasyon"), QStringLiteral("Anahtar"), QString()).trimmed();
  } catch (const Exception &) {
    // An unreadable settings file counts as no key, so StartXML leaves PASSWORD empty instead of
    // failing.
    return QString();
  }
}

// Puts the byte-order mark first and CR LF after each entry, the last one too. An entry may itself
// hold several lines, as the header does.
QByteArray ZEntBaytlar(const QStringList &ASatirlar) {
  QByteArray B("\xEF\xBB\xBF");
  for (const QString &S : ASatirlar)
    B += S.toUtf8() + "\r\n";
  return B;
}

} // namespace

TZEntXML::TZEntXML(TComponent *AOwner) : TComponent(AOwner), EntegrasyonAnahtari(ZEntAnahtarOku()) {}

// Saves again even after an explicit SaveToFile, since that call keeps the list. An exception must
// not leave a destructor, so it is caught here.
TZEntXML::~TZEntXML() {
  if (!FIniFile)
    return;
  try {
    SaveToFile(FileName);
  } catch (const Exception &) {
    // no name to save under: nothing to write
  }
}

QString TZEntXML::XMLSpecialChange(const QString &AValue) {
  return QStringLiteral("<![CDATA[") + AValue + QStringLiteral("]]>");
}

void TZEntXML::StartXML(TZXType AXMLType, const QString &AFileName, const QString &ADBFileName,
                        const QString &ASubeKodu, const QString &APersUser, int AStokBilgiAktarOzelDrm) {
  QFile::remove(AFileName);
  FIniFile = std::make_unique<QStringList>();
  FIniFile->append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
  FzxType = AXMLType;
  FileName = AFileName;
  FStartValue.clear();
  const TZEntTur &T = ZEntTur(AXMLType);
  TDkZenvaraGenelCmp *G = FDkGenel;
  const QString Sifre = G && !EntegrasyonAnahtari.isEmpty() ? TUtils::MadSifrele(G->DBPassword, EntegrasyonAnahtari)
                                                             : QString();
  const QString Kullanici = APersUser.trimmed().isEmpty() && G ? G->LoginUserName : APersUser;
  // The header is gathered apart and joined into a single list entry, which is why ServerInfoYaz
  // has to join and split the lines before it can trim them.
  QStringList H;
  H << QLatin1Char('<') + QLatin1String(T.Kok) + QLatin1Char('>') << QStringLiteral("<AYAR>");
  const auto E = [&H](const char *AAd, const QString &ADeger) {
    H << QStringLiteral("  ") + ZEntEleman(QLatin1String(AAd), ADeger);
  };
  E("TRSVER", QLatin1String(T.Surum));
  E("DATABASETYPE", QString::number(G ? static_cast<int>(G->DatabaseType) : 0));
  E("SERVERNAME", G ? G->DBServer : QString());
  E("DBFILENAME", ADBFileName);
  E("USERNAME", G ? G->DBUserName : QString());
  E("PASSWORD", Sifre);
  E("LCTYPE", G ? G->DBCharSet : QString());
  E("DBISUNICODE", G && G->DBIsUnicode() ? QStringLiteral("1") : QStringLiteral("0"));
  E("COLLATE", G ? G->DBCollate : QString());
  E("OSAUTHENT", G && G->DBOSAuthent ? QStringLiteral("1") : QStringLiteral("0"));
  E("PERSUSER", Kullanici);
  E("SUBE_KODU", ASubeKodu);
  E("SERVER_OMYUKLU", ZEntBayrak(G && G->Server_OMYuklu));
  E("SERVER_GMYUKLU", ZEntBayrak(G && G->Server_GMYuklu));
  E("SERVER_BYYUKLU", ZEntBayrak(G && G->Server_BeyannameYuklu));
  E("SERVER_IMYUKLU", ZEntBayrak(G && G->Server_IMYuklu));
  E("SERVER_DMYUKLU", ZEntBayrak(G && G->Server_DemirbasYuklu));
  E("SERVER_IKYUKLU", ZEntBayrak(G && G->Server_IKYuklu));
  E("SERVER_OFFLINE", ZEntBayrak(G && G->OffLineMode));
  E("STOKBILGIAKTAROZELDRM", QString::number(AStokBilgiAktarOzelDrm));
  // SetSource_App has to be called before StartXML to have an effect on the header.
  if (!FSource_App.trimmed().isEmpty())
    E("SOURCE_APP", FSource_App);
  H << QStringLiteral("</AYAR>");
  FIniFile->append(H.join(QStringLiteral("\r\n")));
  // These two types open their movement section at once, so the caller adds rows straight away and
  // needs one AEnd before EndXML.
  if (AXMLType == zxCariHr)
    StartCariHrk();
  else if (AXMLType == zxStokHr)
    StartStokHrk();
}

// Before StartXML there is no list and the text is dropped without an error.
void TZEntXML::WriteStr(const QString &AValue) {
  if (FIniFile)
    FIniFile->append(AValue);
}

void TZEntXML::AddValues(const QString &AValueStr) { WriteStr(AValueStr); }

void TZEntXML::AddString(const QString &AValue) {
  if (!AValue.trimmed().isEmpty())
    WriteStr(AValue);
}

void TZEntXML::AddValues(const QString &AFieldName, const QString &AFieldValue) {
  WriteStr(ZEntEleman(AFieldName, AFieldValue));
}

void TZEntXML::AddValues(const QStringList &ANames, const QStringList &AValues) {
  WriteStr(QStringLiteral("<HAREKET>"));
  // The names set the number of fields: three names with two values give an empty third field, and
  // surplus values are ignored.
  for (qsizetype I = 0; I < ANames.size(); ++I)
    AddValues(ANames.at(I), AValues.value(I));
  WriteStr(QStringLiteral("</HAREKET>"));
}

void TZEntXML::AddFatura(const QStringList &ANames, const QStringList &AValues) {
  const QString Kayit = QLatin1String(ZEntTur(FzxType).Kayit);
  WriteStr(QLatin1Char('<') + Kayit + QLatin1Char('>'));
  for (qsizetype I = 0; I < ANames.size(); ++I)
    AddValues(ANames.at(I), AValues.value(I));
  WriteStr(QStringLiteral("</") + Kayit + QLatin1Char('>'));
}

// Remembers one open section name for AEnd. A second Start before AEnd would overwrite it, so
// sections must follow one another, not nest.
void TZEntXML::Start(const QString &ABolum) {
  FStartValue = ABolum;
  WriteStr(QLatin1Char('<') + ABolum + QLatin1Char('>'));
}

void TZEntXML::StartCariHrk() { Start(QStringLiteral("CARIHAREKET")); }
void TZEntXML::StartStokHrk() { Start(QStringLiteral("STOKHAREKET")); }
void TZEntXML::StartKapaliFatura() { Start(QStringLiteral("KAPALIFATURA")); }
void TZEntXML::StartFaturaHrk() { Start(QLatin1String(ZEntTur(FzxType).Hareket)); }
void TZEntXML::StartFaturaKur() { Start(QLatin1String(ZEntTur(FzxType).Kur)); }

void TZEntXML::AEnd() {
  WriteStr(QStringLiteral("</") + FStartValue + QLatin1Char('>'));
  FStartValue.clear();
}

void TZEntXML::EndXML() { WriteStr(QStringLiteral("</") + QLatin1String(ZEntTur(FzxType).Kok) + QLatin1Char('>')); }

void TZEntXML::SaveToFile(const QString &AFileName) {
  const QString Ad = AFileName.isEmpty() ? FileName : AFileName;
  if (Ad.isEmpty())
    throw Exception(QStringLiteral("Kaydetmek için bir dosya adı girin."));
  if (!FIniFile)
    throw Exception(QStringLiteral("XML Nesnesi oluşturulmamış"));
  // Whole or not at all.
  QSaveFile F(Ad);
  // commit puts the finished temporary file in place of Ad; when open or write fails, the
  // temporary file is discarded and an existing Ad stays as it was.
  if (!F.open(QIODevice::WriteOnly) || F.write(ZEntBaytlar(*FIniFile)) < 0 || !F.commit())
    throw Exception(QStringLiteral("Dosya yazılamadı: ") + Ad);
}

void TZEntXML::ClearAll() {
  if (FIniFile)
    FIniFile->clear();
}

// Needs a non-null ADkGenel, and IniDizini must end with a separator because the file name is
// appended directly.
void TZEntXML::ServerInfoYaz(TDkZenvaraGenelCmp *ADkGenel, const QString &ADBFileName, const QString &ASubeKodu) {
  TZEntXML W;
  W.FDkGenel = ADkGenel;
  const QString Dosya = ADkGenel->IniDizini() + QStringLiteral("ServerInfo.txt");
  W.StartXML(zxFatura, Dosya, ADBFileName, ASubeKodu, QString(), 0);
  W.EndXML();
  // The header block alone, its format version replaced by the pointer to the rules.
  QStringList L = W.XMLStringList()->join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
  W.ClearAll();
  // Without the list, W's destructor has nothing to save; otherwise it would overwrite the file
  // written below.
  W.FIniFile.reset();
  // Cuts the XML declaration and the root tag in front, then the closing root tag behind, so that
  // the AYAR block remains.
  while (!L.isEmpty() && L.first() != QLatin1String("<AYAR>"))
    L.removeFirst();
  while (!L.isEmpty() && L.last() != QLatin1String("</AYAR>"))
    L.removeLast();
  const char *Ent = ADkGenel->ZenvaraVersion == DkGenel::ZenVrs9   ? "Zenvara9Ent"
                    : ADkGenel->ZenvaraVersion == DkGenel::ZenVrs8 ? "Zenvara8Ent"
                                                                   : "Zenvara7Ent";
  for (QString &S : L)
    if (S.contains(QLatin1String("<TRSVER>"))) {
      // For ZenVrs9 the line names Zenvara9Ent. The header holds one TRSVER line, hence the break.
      S = QStringLiteral("  <TRSVER><![CDATA[\"Bkz. %1 Doküman Genel Kurallar Madde 9\"]]></TRSVER>")
              .arg(QLatin1String(Ent));
      break;
    }
  if (!DkSunucuKimligi::GizliDosyaYaz(Dosya, ZEntBaytlar(L)))
    throw Exception(QStringLiteral("Dosya yazılamadı: ") + Dosya);
}
