/*
 * Lists stays guest by guest through filter pages and exports the listed rows as an accommodation
 * XML file. The query is put together from TabanSatirlari, SabitSartlar and the filter controls;
 * SorguyuDuzenle turns table names into aliases and ParametreAta fills the parameters, so these
 * must agree on names and conditions. FiltreOncesi checks the input and sets FGeceleyenAyari,
 * which SorguyuDuzenle reads. The export works on the same query, Arama_Q, with its calculated
 * fields: XmlAktar lets XmlKontrol look for gaps, has XmlBelgesi build the bytes and writes them
 * to the file.
 */
#include "misafira/frontoffice/F_KalanlarU.h"

#include "misafira/frontoffice/K_MusteriU.h"
#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/filter/DkFiltreCheckBoxU.h"
#include "dklib/controls/filter/DkFiltreComboBoxU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreMultiEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/DkStorageU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cmath>

TF_KalanlarF *F_KalanlarF = nullptr;

namespace {

// Left edge of the labels, left edge of the boxes and the step from row to row; with boxes 22 high
// the step of 26 leaves a gap of 4.
constexpr int KlnEtiket = 8, KlnKutu = 100, KlnSatir = 26;

TListeAyari KalanlarAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_KalanlarF");
  A.Baslik = QStringLiteral("Otelde Kalanlar ve XML Raporu");
  A.AyarTablosu = QStringLiteral("REZERVASYON");
  // The count names its table with the alias R because its key, and the conditions written
  // straight into the filter controls, use that alias.
  A.SayimTablosu = QStringLiteral("REZERVASYON R");
  A.SayimAnahtari = QStringLiteral("R.BLRZKODU");
  A.KartiniAc = true;
  return A;
}

TDkZenvaraGenelCmp *KlnG() { return gDkZenvaraGenel; }
// The program's kind of information message (balloon or box, ayar.ini MESAJ_TIPI).
std::uint16_t KlnTip() { return static_cast<std::uint16_t>(GenelMesajTipi); }

// The result is used without a null test throughout, so ask only for columns that the query or
// HesapliAlanlariEkle supplies; KlnAyar and FindField are for those that may be missing.
TField *KlnAlan(TDataSet *D, const char *A) { return D->FieldByName(QString::fromLatin1(A)); }
// Trimmed, so that a value of blanks counts as missing in XmlKontrol.
QString KlnMetin(TDataSet *D, const char *A) { return KlnAlan(D, A)->AsString().trimmed(); }

// A date and a time of day as "YYYY-MM-DD HH:MM:SS".
QString KlnZaman(TField *ATarih, TField *ASaat) {
  // Without a date the result is empty, even if a time is there.
  if (!ATarih || ATarih->IsNull())
    return QString();
  // Takes the whole days of one value and the day fraction of the other: a date of 45000.75 with a
  // time of 0.5 gives 45000.5, noon of that day. A missing time gives midnight.
  const double T = std::floor(ATarih->AsDateTime()) + (ASaat && !ASaat->IsNull() ? ASaat->AsDateTime() - std::floor(ASaat->AsDateTime()) : 0);
  return DateTimeToQDateTime(T).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A column of the program's settings row, opening the settings table first if it is closed and the
// database is connected. Gives nullptr without the data module, without an open table or without
// the column, so callers have to test the result.
TField *KlnAyar(const char *AName) {
  TDataSet *Ayar = D_Genel ? D_Genel->Ayar_Ds : nullptr;
  if (!Ayar)
    return nullptr;
  if (!Ayar->Active() && D_Genel->Ana_DB->Connected())
    Ayar->Open();
  return Ayar->Active() ? Ayar->FindField(QString::fromLatin1(AName)) : nullptr;
}

// The characters in which Windows-1254 and ISO-8859-9 agree: ASCII and 0xA0-0xFF.
int KlnOrtakBayt(char16_t C) {
  // 0x7F and the range 0x80-0x9F fall through to -1, and XmlDegeri then writes them as numeric
  // references.
  if (C >= 0x20 && C < 0x7F)
    return C;
  // The six Turkish letters lie above 0xFF in Unicode but have one byte in the page: ğ is U+011F
  // and goes out as 0xF0.
  switch (C) {
  case 0x011E: return 0xD0; // Ğ
  case 0x0130: return 0xDD; // İ
  case 0x015E: return 0xDE; // Ş
  case 0x011F: return 0xF0; // ğ
  case 0x0131: return 0xFD; // ı
  case 0x015F: return 0xFE; // ş
  // These six must be caught before the default. U+00F0 passed on as the byte 0xF0 would be read
  // back as ğ, a different letter.
  case 0x00D0: case 0x00DD: case 0x00DE: case 0x00F0: case 0x00FD: case 0x00FE:
    return -1; // Ð Ý Þ ð ý þ: not in either Turkish page at these places
  default:
    return C >= 0xA0 && C <= 0xFF ? int(C) : -1;
  }
}

} // namespace

namespace F_KalanlarU {

// Turns a text into the bytes of an attribute value in double quotes, in the encoding that
// XmlBelgesi declares. Tabs and line breaks are among the controls left out, so a caller that
// wants a gap in their place has to put a blank there first, as XmlBelgesi does for the address.
QByteArray XmlDegeri(const QString &AValue) {
  QByteArray B;
  // Whole code points, so a character stored as a surrogate pair becomes one reference: U+1F600
  // gives "&#128512;". Taken unit by unit, its two halves would be dropped as surrogates.
  const QList<uint> Kodlar = AValue.toUcs4();
  for (uint K : Kodlar) {
    // What XML 1.0 does not allow in a document, not even as a reference, is left out: the
    // controls, the surrogates and U+FFFE, U+FFFF (a reference to them made the whole file
    // unreadable).
    if (K < 0x20 || (K >= 0xD800 && K <= 0xDFFF) || K == 0xFFFE || K == 0xFFFF || K > 0x10FFFF)
      continue;
    // The continue statements go on with the next character of the loop, so an escaped character
    // does not also reach the byte output below.
    switch (K) {
    case '"': B += "&quot;"; continue;
    case '&': B += "&amp;"; continue;
    case '<': B += "&lt;"; continue;
    case '>': B += "&gt;"; continue;
    default: break;
    }
    // The range test comes before the cast, which would cut a larger code down: U+10041 would turn
    // into U+0041, the letter A. A character without a common byte, such as the euro sign, becomes
    // "&#8364;".
    const int Bayt = K <= 0xFFFF ? KlnOrtakBayt(char16_t(K)) : -1;
    if (Bayt >= 0)
      B += char(Bayt);
    else
      B += "&#" + QByteArray::number(K) + ';';
  }
  return B;
}

} // namespace F_KalanlarU

using namespace F_KalanlarU;

TF_KalanlarF::TF_KalanlarF(TComponent *AOwner) : TListeFormu(AOwner, KalanlarAyari()) {
  KartiniAc->SetCaption(QStringLiteral("Rez. Aç"));
  // Makes a text box whose filter is tied to a column by its full table name; SorguyuDuzenle later
  // puts the query's alias in place of the table name. Give new boxes the same form,
  // "TABLE.COLUMN", with a table from its list.
  auto Kutu = [this](QWidget *AParent, const char *AName, const char *AField, DkFiltre::TFilterType AType, int ATop) {
    auto *E = new TDkFiltreEdit(this);
    E->SetName(QString::fromLatin1(AName));
    E->SetParent(AParent);
    E->SetBounds(KlnKutu, ATop, 200, 22);
    E->SetF_FieldName(QString::fromLatin1(AField));
    E->SetF_FilterType(AType);
    return E;
  };
  // Makes a combo box filled from the first column of ASql. The text is compared, not a key, so
  // the query has to return what the filtered column stores.
  auto Secim = [this](QWidget *AParent, const char *AName, const char *AField, int ATop, const QString &ASql) {
    auto *C = new TDkFiltreComboBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(AParent);
    C->SetBounds(KlnKutu, ATop, 200, 22);
    C->SetF_FieldName(QString::fromLatin1(AField));
    C->SetF_FilterType(DkFiltre::ftLike2);
    // The choices are read again on every entry.
    C->OnEnter = [C, ASql](TObject *) {
      // The text is kept aside and put back at the end, because refilling the choices must not
      // lose what the user had chosen.
      const QString Eski = C->Text();
      C->Items().Clear();
      C->Values().Clear();
      TDkAdQuery Q(nullptr);
      Q.SetConnection(D_Genel->Ana_DB);
      Q.SQL()->SetText(ASql);
      Q.Open();
      // An empty choice comes first, which lets the user take the filter off again. Items and
      // Values are filled in step, as they belong together by index.
      C->Items().Add(QString());
      C->Values().Add(QString());
      for (; !Q.Eof(); Q.Next()) {
        C->Items().Add(Q.Fields()[0]->AsString());
        C->Values().Add(Q.Fields()[0]->AsString());
      }
      C->SetText(Eski);
    };
    return C;
  };
  // A plain date box without a filter field: it adds no condition by itself. The stay dates and
  // the overnight date take effect through SabitSartlar and ParametreAta.
  auto Tarih = [this](QWidget *AParent, const char *AName, int ALeft, int ATop) {
    auto *D = new TDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(AParent);
    D->SetBounds(ALeft, ATop, 110, 22);
    return D;
  };

  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  TabDIGER = FiltreSayfasi("TabDIGER", QStringLiteral("Diğer"));
  TabFILTRE2 = FiltreSayfasi("TabFILTRE2", QStringLiteral("Filtreleme 2"));
  QWidget *P = TabFILTRE;
  int Y = 8;
  Etiket(P, QStringLiteral("Genel Arama"), KlnEtiket, Y, 88);
  EditGNLARM = new TDkFiltreMultiEdit(this);
  EditGNLARM->SetName(QStringLiteral("EditGNLARM"));
  EditGNLARM->SetParent(P);
  EditGNLARM->SetBounds(KlnKutu, Y, 200, 22);
  EditGNLARM->SetDK_FilterType(DkFiltre::ftLike2);
  EditGNLARM->SetDK_ValueSep(QLatin1Char('!'));
  // The captions and the column names below are parallel lists: the first caption, "Oda No",
  // belongs to ODA_KAYIT.ODANO. An added search column needs an entry at the same position in
  // both.
  EditGNLARM->DK_FieldsText().Assign(QStringList{
      QStringLiteral("Oda No"), QStringLiteral("Acenta Kodu"), QStringLiteral("Özel Kodu 1"), QStringLiteral("Özel Kodu 2"),
      QStringLiteral("Özel Kodu 3"), QStringLiteral("Rezervasyon Yaptıran"), QStringLiteral("Mali Sorumlusu"),
      QStringLiteral("Musteri Adı"), QStringLiteral("Musteri Soyadı")});
  EditGNLARM->DK_FieldsName().Assign(QStringList{
      QStringLiteral("ODA_KAYIT.ODANO"), QStringLiteral("REZERVASYON.ACENTAKODU"), QStringLiteral("REZERVASYON.OZELKOD1"),
      QStringLiteral("REZERVASYON.OZELKOD2"), QStringLiteral("REZERVASYON.OZELKOD3"),
      QStringLiteral("REZERVASYON.REZERVASYONYAPTIRAN"), QStringLiteral("REZERVASYON.MALISORUMLU"),
      QStringLiteral("MUSTERI.ADI"), QStringLiteral("MUSTERI.SOYADI")});
  Y += KlnSatir;
  Etiket(P, QStringLiteral("Oda Tipi"), KlnEtiket, Y, 88);
  ComboODATIP = Secim(P, "ComboODATIP", "ODA_KAYIT.ODA_TIP", Y, QStringLiteral("SELECT TANIMI FROM ODA_TIP ORDER BY TANIMI"));
  Y += KlnSatir;
  Etiket(P, QStringLiteral("Turizm Şirketi"), KlnEtiket, Y, 88);
  ComboACENTA = Secim(P, "ComboACENTA", "REZERVASYON.ACENTAKODU", Y,
                      QStringLiteral("SELECT KISA_ADI FROM ACENTA WHERE ACENTAAKTIF=1 ORDER BY KISA_ADI"));
  Y += KlnSatir;
  // Pointers to the three members, so the loop can store each box it makes in its own member.
  TDkFiltreBtnEdit **Kodlar[] = {&EditOZELKOD1, &EditOZELKOD2, &EditOZELKOD3};
  for (int I = 0; I < 3; ++I) {
    Etiket(P, QStringLiteral("Özel Kodu %1").arg(I + 1), KlnEtiket, Y, 88);
    auto *E = new TDkFiltreBtnEdit(this);
    E->SetName(QStringLiteral("EditOZELKOD%1").arg(I + 1));
    E->SetParent(P);
    E->SetBounds(KlnKutu, Y, 200, 22);
    const QString Alan = QStringLiteral("OZELKOD%1").arg(I + 1);
    E->SetF_FieldName(QStringLiteral("REZERVASYON.") + Alan);
    E->SetF_FilterType(DkFiltre::ftLike2);
    // E and Alan are captured by value, since the handler runs long after the loop's variables are
    // gone.
    E->OnButtonClick = [this, E, Alan](TObject *) {
      Genel::OzelKodSec(this, nullptr, QStringLiteral("REZERVASYON"), E, Alan, QString());
    };
    *Kodlar[I] = E;
    Y += KlnSatir;
  }
  Etiket(P, QStringLiteral("RY. Adı Soyadı"), KlnEtiket, Y, 88);
  EditRYADI = Kutu(P, "EditRYADI", "REZERVASYON.REZERVASYONYAPTIRAN", DkFiltre::ftLike2, Y);
  Y += KlnSatir;
  Etiket(P, QStringLiteral("Mali Sorumlu"), KlnEtiket, Y, 88);
  EditMALI = Kutu(P, "EditMALI", "REZERVASYON.MALISORUMLU", DkFiltre::ftLike2, Y);

  P = TabDIGER;
  Y = 8;
  Etiket(P, QStringLiteral("Oda No"), KlnEtiket, Y, 88);
  EditODANO = Kutu(P, "EditODANO", "ODA_KAYIT.ODANO", DkFiltre::ftLike2, Y);
  Y += KlnSatir;
  Etiket(P, QStringLiteral("Adı"), KlnEtiket, Y, 88);
  EditADI = Kutu(P, "EditADI", "MUSTERI.ADI", DkFiltre::ftLike2, Y);
  Y += KlnSatir;
  Etiket(P, QStringLiteral("Soyadı"), KlnEtiket, Y, 88);
  EditSOYADI = Kutu(P, "EditSOYADI", "MUSTERI.SOYADI", DkFiltre::ftLike2, Y);
  Y += KlnSatir;
  Etiket(P, QStringLiteral("T.C.Kimlik No"), KlnEtiket, Y, 88);
  EditTCKIMLIK = Kutu(P, "EditTCKIMLIK", "MUSTERI.N_TCKIMLIKNO", DkFiltre::ftLike2, Y);
  Y += KlnSatir + 4;
  GroupKONAKLAMA = new TGroupBox(this);
  GroupKONAKLAMA->SetName(QStringLiteral("GroupKONAKLAMA"));
  GroupKONAKLAMA->SetParent(P);
  GroupKONAKLAMA->SetCaption(QStringLiteral("Konaklama Tarihi"));
  GroupKONAKLAMA->SetBounds(KlnEtiket, Y, 300, 74);
  Etiket(GroupKONAKLAMA, QStringLiteral("Tarihinden"), 10, 20, 70);
  DateKONAKLAMA1 = Tarih(GroupKONAKLAMA, "DateKONAKLAMA1", 88, 20);
  Etiket(GroupKONAKLAMA, QStringLiteral("Tarihine"), 10, 46, 70);
  DateKONAKLAMA2 = Tarih(GroupKONAKLAMA, "DateKONAKLAMA2", 88, 46);
  Y += 80;
  // "Durumu": a ready condition per item.
  RadioDURUMU = new TDkFiltreRadioGroup(this);
  RadioDURUMU->SetName(QStringLiteral("RadioDURUMU"));
  RadioDURUMU->SetParent(P);
  RadioDURUMU->SetCaption(QStringLiteral("Durumu"));
  RadioDURUMU->SetBounds(KlnEtiket, Y, 300, 84);
  RadioDURUMU->Items().Assign(QStringList{QStringLiteral("Ayrılanlar"), QStringLiteral("Ayrılmayanlar"), QStringLiteral("Hepsi")});
  // One condition per item, by index. TabanSatirlari has already taken out states 2 and 3, so the
  // second item narrows the list to guests still in the house and the third keeps the departed
  // ones as well.
  RadioDURUMU->F_SQLValues().Assign(QStringList{QStringLiteral("R.REZERVE=1"), QStringLiteral("NOT R.REZERVE IN (1,3)"),
                                                QStringLiteral("R.REZERVE<>3")});
  // The default and the present choice are set to the same item, "Ayrılmayanlar", which is also
  // what TemizleEk goes back to.
  RadioDURUMU->SetF_DefaultIndex(1);
  RadioDURUMU->SetItemIndex(1);

  P = TabFILTRE2;
  // "Çıkış Zamanı" and "Giriş Zamanı": the moment of the departure (arrival), its date with
  // its time (a missing time counts as the start of the day); a date alone compares the
  // day, a date with a time the moment.
  auto Zaman = [this](TDkFiltreDateEdit *ATarih, const char *ASaatAdi, const char *ATarihAlani, const char *ASaatAlani) {
    // The filter field is an expression, not a column: date plus time of day gives a timestamp.
    // The COALESCE is needed because a null time would make the whole sum null, and the stay would
    // then match no limit.
    ATarih->SetF_FieldName(QStringLiteral("CAST(REZERVASYON.%1 AS DATE) + COALESCE(CAST(REZERVASYON.%2 AS TIME), "
                                          "TIME '00:00:00')")
                               .arg(QString::fromLatin1(ATarihAlani), QString::fromLatin1(ASaatAlani)));
    auto *T = new TDkFiltreTimeEdit(this);
    T->SetName(QString::fromLatin1(ASaatAdi));
    T->SetParent(ATarih->parentWidget());
    T->SetBounds(ATarih->Left() + ATarih->Width() + 4, ATarih->Top(), 76, ATarih->Height());
    // Ties the time box to its date box, so the two work as one limit.
    T->SetF_DkFltDateEdit(ATarih);
    return T;
  };
  // TarihAraligi makes the two date boxes and stores them in the members passed to it, so it has
  // to come before the Zaman calls that use them.
  TarihAraligi(P, "GroupCIKIS", QStringLiteral("Çıkış Zamanı"), 8, QString(), "DateCIKIS1", "DateCIKIS2", DateCIKIS1,
               DateCIKIS2);
  TimeCIKIS1 = Zaman(DateCIKIS1, "TimeCIKIS1", "GIDIS_TARIHI", "GIDIS_SAAT");
  TimeCIKIS2 = Zaman(DateCIKIS2, "TimeCIKIS2", "GIDIS_TARIHI", "GIDIS_SAAT");
  TarihAraligi(P, "GroupGIRIS", QStringLiteral("Giriş Zamanı"), 88, QString(), "DateGIRIS1", "DateGIRIS2", DateGIRIS1,
               DateGIRIS2);
  TimeGIRIS1 = Zaman(DateGIRIS1, "TimeGIRIS1", "GELIS_TARIHI", "GELIS_SAAT");
  TimeGIRIS2 = Zaman(DateGIRIS2, "TimeGIRIS2", "GELIS_TARIHI", "GELIS_SAAT");
  // "Yetkili": the stay's recorder, changer and change time (the guest and the room have
  // columns of the same names), the change dates each with its optional time below it.
  ComboKAYD->SetF_FieldName(QStringLiteral("REZERVASYON.KAYDEDEN"));
  ComboDEGS->SetF_FieldName(QStringLiteral("REZERVASYON.DEGISTIREN"));
  // The group grows by one row, so that the time boxes DegisSaati puts below the date boxes have
  // room.
  if (auto *G = dynamic_cast<TGroupBox *>(FindComponent(QStringLiteral("GroupDEGS"))))
    G->SetHeight(G->Height() + 26);
  auto DegisSaati = [this](TDkFiltreDateEdit *ATarih, const char *ASaatAdi) {
    ATarih->SetF_FieldName(QStringLiteral("REZERVASYON.DEGISTIRME_TARIHI"));
    auto *T = new TDkFiltreTimeEdit(this);
    T->SetName(QString::fromLatin1(ASaatAdi));
    T->SetParent(ATarih->parentWidget());
    T->SetBounds(ATarih->Left(), ATarih->Top() + ATarih->Height() + 4, 76, ATarih->Height());
    T->SetF_DkFltDateEdit(ATarih);
    return T;
  };
  TimeDEGS1 = DegisSaati(DateDEGS1, "TimeDEGS1");
  TimeDEGS2 = DegisSaati(DateDEGS2, "TimeDEGS2");
  Y = 170;
  Etiket(P, QStringLiteral("Konaklama 2 Başlık Tarihi"), KlnEtiket, Y, 150);
  // Serves two purposes: it is the date in the title that KonaklamaBaslik makes and the night that
  // the overnight listing asks for.
  DkKonakBas = Tarih(P, "DkKonakBas", 168, Y);
  Y += KlnSatir;
  CheckGECELEYEN = new TCheckBox(this);
  CheckGECELEYEN->SetName(QStringLiteral("CheckGECELEYEN"));
  CheckGECELEYEN->SetParent(P);
  CheckGECELEYEN->SetCaption(QStringLiteral("Günlük Geceleyen Kişileri Göster"));
  CheckGECELEYEN->SetBounds(KlnEtiket, Y, 290, 22);
  Y += KlnSatir;
  // Captures P and Y by reference: each call places its box at the current Y and moves Y on, so
  // the order of the calls is the order on the page.
  auto Kutucuk = [&](const char *AName, const QString &ACap, const QString &ASql) {
    auto *C = new TDkFiltreCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(P);
    C->SetCaption(ACap);
    C->SetBounds(KlnEtiket, Y, 290, 22);
    C->SetF_CheckedSQL(ASql);
    Y += KlnSatir;
    return C;
  };
  // The condition is given ready with the alias M of the base query, unlike the boxes above, which
  // name the table in full.
  CheckODASAHIBI = Kutucuk("CheckODASAHIBI", QStringLiteral("Beraberinde gelenleri gösterme"), QStringLiteral("M.ODASAHIBI=1"));
  // Compared byte by byte: the database's Turkish collation would take "tc" for "TC".
  CheckYABANCI = Kutucuk("CheckYABANCI", QStringLiteral("T.C.Uyruklu olmayanlar"), QStringLiteral("CAST(MUS.UYRUGU AS VARCHAR(80) CHARACTER SET OCTETS)<>'TC'"));

  // The actions beside the frame's: the guest card, the four register reports, the XML.
  MisAc = new TAction(this);
  MisAc->SetName(QStringLiteral("MisAc"));
  MisAc->SetCaption(QStringLiteral("Mis. Aç"));
  MisAc->SetActionList(ActionList1);
  // One action serves the button, the double click and Enter, so the way to the guest card is
  // changed in one place.
  MisAc->OnExecute = [this](TObject *) { MisAcExecute(); };
  XML = new TAction(this);
  XML->SetName(QStringLiteral("XML"));
  XML->SetCaption(QStringLiteral("XML"));
  XML->SetActionList(ActionList1);
  XML->OnExecute = [this](TObject *) { XmlAktar(); };
  // The report menu belongs to the main form. Without that form or menu Rapor is nullptr, and the
  // report buttons are made without a drop-down.
  TPopupMenu *Rapor = AnaF ? dynamic_cast<TPopupMenu *>(AnaF->FindComponent(QStringLiteral("PopupOzelRapor"))) : nullptr;
  auto Buton = [this, Rapor](const char *AName, const QString &ACaption, TAction *AAction) {
    auto *B = new TToolButton(this);
    B->SetName(QString::fromLatin1(AName));
    B->SetParent(ToolBar1);
    B->SetCaption(ACaption);
    B->setToolTip(ACaption);
    // With an action the button runs it on a click; without one it becomes a drop-down button that
    // opens the report menu.
    if (AAction)
      B->OnClick = [AAction](TObject *) { AAction->Execute(); };
    else {
      B->SetStyle(tbsDropDown);
      if (Rapor)
        B->SetDropdownMenu(Rapor);
    }
    return B;
  };
  Buton("ToolButtonMisAc", QStringLiteral("Mis. Aç"), MisAc);
  ToolButtonBtm1 = Buton("ToolButtonBtm1", QStringLiteral("BTM 1"), nullptr);
  ToolButtonBtm2 = Buton("ToolButtonBtm2", QStringLiteral("BTM 2"), nullptr);
  ToolButtonKon1 = Buton("ToolButtonKon1", QStringLiteral("Konaklama 1"), nullptr);
  ToolButtonKon2 = Buton("ToolButtonKon2", QStringLiteral("Konaklama 2"), nullptr);
  Buton("ToolButtonXML", QStringLiteral("XML"), XML);
  // Left to right: "Mis. Aç", "Rez. Aç", the four reports, "XML", "Kısayollar", "Kapat"; the
  // list's general report button is not this form's.
  ToolButtonYazdir->SetVisible(false);
  for (const char *A : {"ToolButtonMisAc", "ToolButtonKartiniAc", "ToolButtonBtm1", "ToolButtonBtm2", "ToolButtonKon1",
                        "ToolButtonKon2", "ToolButtonXML", "ToolButtonKisayollar", "ToolButtonKapat"})
    if (auto *B = dynamic_cast<TToolButton *>(FindComponent(QString::fromLatin1(A)))) {
      // Nine buttons beside the title: each as wide as its own caption.
      B->SetAutoSize(true);
      // Taking a button off the bar and putting it back moves it to the end. Done for each name in
      // turn, this gives the bar the order of the list above, whichever button was made first.
      B->SetParent(nullptr);
      B->SetParent(ToolBar1);
    }
  ToolBar1->SetButtonWidth(40);
  // Double click and Enter in the grid open the guest card.
  DKRXDBGrid1->OnDblClick = [this](TObject *) { MisAc->Execute(); };
  DKRXDBGrid1->OnKeyDown = [this](TObject *, WORD &AKey, TShiftState) {
    if (AKey == VK_RETURN) {
      // The key is cleared so that Enter is not handled a second time after the card has been
      // opened.
      AKey = 0;
      MisAc->Execute();
    }
  };

  struct TKolon {
    const char *Alan;
    const char *Baslik;
    int Genislik;
  };
  // The columns ending in _STR and MEDENI_HAL are calculated fields; their names have to match
  // those in HesapliAlanlariEkle.
  for (const TKolon &K : {TKolon{"BLRZKODU", "Rez.No", 60}, {"REZERVE_STR", "Durumu", 80}, {"ACENTAKODU", "Turizm Şirketi", 100},
                          {"GELIS_TARIHI", "Geliş Tarihi", 80}, {"GELIS_SAAT", "Geliş Saati", 60},
                          {"GIDIS_TARIHI", "Gidiş Tarihi", 80}, {"GIDIS_SAAT", "Gidiş Saati", 60},
                          {"BLKODU", "Mis.BlKodu", 60}, {"ADI", "Adı", 100}, {"SOYADI", "Soyadı", 100},
                          {"ODANO", "Oda No", 60}, {"YATAKTIP", "Yatak No", 50}, {"GUNLUKUCRET", "Günlük Ücreti", 80},
                          {"UCRET", "Toplam Ücret", 80}, {"REZERVASYONYAPTIRAN", "Rezervasyon Yaptıran", 120},
                          {"REZERVASYONTEL", "İrtibat Tel", 90}, {"MALISORUMLU", "Mali Sorumlu", 100},
                          {"SORUMLULUK_STR", "Sorumluluk", 110}, {"NOT1", "Not 1", 120}, {"NOT2", "Not 2", 120},
                          {"OZELKOD1", "Özel Kod 1", 80}, {"OZELKOD2", "Özel Kod 2", 80}, {"OZELKOD3", "Özel Kod 3", 80},
                          {"CINSIYET_STR", "Cinsiyet", 60}, {"MEDENI_HAL", "Medeni Hali", 70},
                          {"KAYDEDEN", "Kaydeden", 80}, {"DEGISTIREN", "Değiştiren", 80},
                          {"DEGISTIRME_TARIHI", "Değiştirme Tarihi", 90}})
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
}

TF_KalanlarF::~TF_KalanlarF() {
  // Cleared only when it points to this form, so another instance being destroyed leaves the open
  // one reachable.
  if (F_KalanlarF == this)
    F_KalanlarF = nullptr;
}

// Gives one row for each guest of a stay: a stay with three guests appears three times with the
// same BLRZKODU. The text ends inside a WHERE clause, which is why the conditions added later can
// simply start with AND.
QStringList TF_KalanlarF::TabanSatirlari() const {
  return {QStringLiteral("SELECT R.*, MUS.*, O.ODANO, M.YATAKTIP, M.ODASAHIBI FROM REZERVASYON R"),
          QStringLiteral("INNER JOIN REZERVASYON_MUSTERI M ON R.BLRZKODU = M.BLREZERVASYONKODU"),
          QStringLiteral("INNER JOIN MUSTERI MUS ON M.BLMUSTERIKODU = MUS.BLKODU"),
          QStringLiteral("INNER JOIN ODA_KAYIT O ON M.BLODAKODU = O.ODABLKODU"),
          QStringLiteral("WHERE COALESCE(R.REZERVE,0) <> 2 AND R.REZERVE <> 3")};
}

// Adds the conditions that no filter control makes by itself. The tests on the check box and on
// blank dates are repeated in ParametreAta and have to stay the same there, so that each parameter
// named in the text is also filled.
QStringList TF_KalanlarF::SabitSartlar() const {
  QStringList S;
  // Two ranges touch when each begins no later than the other ends: a stay from the 5th to the
  // 10th is listed for the period from the 8th to the 12th, as 5 <= 12 and 10 >= 8. A stay without
  // a departure date counts as still open.
  if (!CheckGECELEYEN->Checked()) {
    // The stays that touch the period.
    if (!DateKONAKLAMA2->IsBlank())
      S << QStringLiteral(" AND CAST(R.GELIS_TARIHI AS DATE) <= :KONAKLAMA2");
    if (!DateKONAKLAMA1->IsBlank())
      S << QStringLiteral(" AND (CAST(R.GIDIS_TARIHI AS DATE) >= :KONAKLAMA1 OR R.GIDIS_TARIHI IS NULL)");
  } else {
    // The guests who spend the night of D: arrived by D (on D itself not before the
    // check-in hour) and leaving at or after the check-out hour of D.
    S << QStringLiteral(" AND CAST(R.GELIS_TARIHI AS DATE) <= :GECE AND (CAST(R.GELIS_TARIHI AS DATE) < :GECE OR "
                        "R.GELIS_SAAT >= :GELISSAATI) AND CAST(R.GIDIS_TARIHI AS DATE) + CAST(R.GIDIS_SAAT AS TIME) >= "
                        ":GECECIKIS");
  }
  return S;
}

// Follows the branches of SabitSartlar one for one: a parameter is set here only if its condition
// was written there. A new condition with a parameter needs a change in both methods.
void TF_KalanlarF::ParametreAta(TDkAdQuery *AQuery) {
  if (!CheckGECELEYEN->Checked()) {
    if (!DateKONAKLAMA2->IsBlank())
      AQuery->ParamByName(QStringLiteral("KONAKLAMA2"))->SetAsDate(std::floor(DateKONAKLAMA2->Date()));
    if (!DateKONAKLAMA1->IsBlank())
      AQuery->ParamByName(QStringLiteral("KONAKLAMA1"))->SetAsDate(std::floor(DateKONAKLAMA1->Date()));
    return;
  }
  // With a check-in hour of 14:00 and a check-out hour of 12:00, a guest arriving on the chosen
  // day at 10:00 is not counted, one arriving at 15:00 is. A guest leaving that day at 11:00 is
  // not counted, one leaving at 12:00 or later is.
  const double Gece = std::floor(DkKonakBas->Date());
  TField *Gelis = KlnAyar("GELISSAATI"), *Cikis = KlnAyar("CIKISSAATI");
  // Keeps the time of day and drops the day part of the stored value. FiltreOncesi has already
  // required both hours for this listing; the 0 covers a missing field.
  const double GelisSaati = Gelis ? Gelis->AsDateTime() - std::floor(Gelis->AsDateTime()) : 0;
  const double CikisSaati = Cikis ? Cikis->AsDateTime() - std::floor(Cikis->AsDateTime()) : 0;
  AQuery->ParamByName(QStringLiteral("GECE"))->SetAsDate(Gece);
  AQuery->ParamByName(QStringLiteral("GELISSAATI"))->SetAsTime(GelisSaati);
  // The moment of check-out on the chosen day: day 45000 with a check-out hour of 12:00 gives
  // 45000.5.
  AQuery->ParamByName(QStringLiteral("GECECIKIS"))->SetAsDateTime(Gece + CikisSaati);
}

// Rewrites the full table names of the filter controls to the aliases of the base query. The two
// lists belong together by position, and REZERVASYON_MUSTERI stands before REZERVASYON and
// MUSTERI, which are both parts of its name.
void TF_KalanlarF::SorguyuDuzenle(TDkAdQuery *AQuery) {
  TDkGenelCmp::AliasReplace(AQuery,
                            {QStringLiteral("REZERVASYON_MUSTERI"), QStringLiteral("REZERVASYON"), QStringLiteral("MUSTERI"),
                             QStringLiteral("ODA_KAYIT")},
                            {QStringLiteral("M"), QStringLiteral("R"), QStringLiteral("MUS"), QStringLiteral("O")});
  // The change dates count only outside the overnight listing.
  if (FGeceleyenAyari) {
    // Takes out the text from AND to the end of the line wherever that line mentions
    // DEGISTIRME_TARIHI. It therefore relies on each filter condition standing on its own line;
    // another condition after the same AND would go with it.
    QString T = AQuery->SQL()->Text();
    T.replace(QRegularExpression(QStringLiteral("\\s+AND\\s+[^\\n]*DEGISTIRME_TARIHI[^\\n]*")), QString());
    AQuery->SQL()->SetText(T);
  }
}

// Checks the input and prepares the date boxes before the list is built. A failed check shows its
// message at the control concerned and leaves through Abort.
void TF_KalanlarF::FiltreOncesi() {
  TDkZenvaraGenelCmp *G = KlnG();
  // The departure, arrival and change moments are timestamps whatever date type the form's
  // showing gave its date edits: a date alone is compared with the moment's day.
  for (TDkFiltreDateEdit *E : {DateCIKIS1, DateCIKIS2, DateGIRIS1, DateGIRIS2, DateDEGS1, DateDEGS2})
    E->SetF_FieldType(DkGenel::dtTimeStamp);
  // 1. Both stay dates or neither, in order.
  if (DateKONAKLAMA1->IsBlank() != DateKONAKLAMA2->IsBlank()) {
    G->MesajBilgi(QStringLiteral("Konaklama tarihinin başlangıç ve bitiş tarihinlerinin ikisini de yazmalısınız"),
                  KlnTip(), GroupKONAKLAMA);
    // Abort leaves by an exception, so the checks below are not reached.
    Abort();
  }
  // Whole days are compared, so the same day in both boxes is accepted whatever time of day they
  // hold.
  if (!DateKONAKLAMA1->IsBlank() && std::floor(DateKONAKLAMA2->Date()) < std::floor(DateKONAKLAMA1->Date())) {
    G->MesajBilgi(QStringLiteral("Konaklama başlangıç tarihi bitiş tarihinden büyük olamaz"), KlnTip(), GroupKONAKLAMA);
    Abort();
  }
  // 2. The overnight listing needs the default hours and its date.
  FGeceleyenAyari = CheckGECELEYEN->Checked();
  // The choice is kept in the member, because SorguyuDuzenle asks for it again when it edits the
  // query text.
  if (FGeceleyenAyari) {
    // Both hours are needed: ParametreAta would otherwise go on with 0, midnight, and list the
    // wrong guests for the night.
    TField *Gelis = KlnAyar("GELISSAATI"), *Cikis = KlnAyar("CIKISSAATI");
    if (!Gelis || Gelis->IsNull() || !Cikis || Cikis->IsNull()) {
      G->MesajBilgi(QStringLiteral("Varsayılan giriş ve çıkış saatleri belirtilmemiş.\r\n \"Günlük Geceleyen Kişileri "
                                   "Göster\" seçeneğini kullanmak için \"Genel Ayarlar - Rezervasyon - Varsayılan Giriş "
                                   "ve Çıkış Saatleri\" belirtiniz."),
                    KlnTip(), CheckGECELEYEN);
      Abort();
    }
    // The date box may be emptied by the user, and the night would then have no day to be worked
    // out from.
    if (DkKonakBas->IsBlank()) {
      G->MesajBilgi(QStringLiteral("Günlük geceleyen kişileri göstermek için giriniz."), KlnTip(), DkKonakBas);
      Abort();
    }
  }
}

// Adds the fields that the database does not supply and HesapliAlanlar fills row by row. A field
// added here needs its value there, and the sizes have to hold the longest text written, such as
// the 20 characters of "Sadece Oda Ücretleri".
void TF_KalanlarF::HesapliAlanlariEkle() {
  auto Metin = [this](const char *AName, int ASize) {
    auto *F = new TStringField(ftString, this);
    F->SetFieldName(QString::fromLatin1(AName));
    F->Size = ASize;
    // Marked as calculated before it joins the query, so it is not looked for among the columns of
    // the SELECT.
    F->FieldKind = fkCalculated;
    F->SetDataSet(Arama_Q);
  };
  Metin("REZERVE_STR", 20);
  Metin("SORUMLULUK_STR", 50);
  Metin("ADISOYADI", 61);
  Metin("CINSIYET_STR", 10);
  Metin("MEDENI_HAL", 10);
}

// Works out the texts of the current row from its codes. Both the grid and the XML export use
// them, and XmlBelgesi takes the first letter of the gender and marital status texts, so a changed
// wording can change the exported file.
void TF_KalanlarF::HesapliAlanlar(TDataSet *D) {
  static const QStringList Durumlar{QStringLiteral("Giriş Yaptı"), QStringLiteral("Çıkış Yaptı"), QStringLiteral("Rezerve"),
                                    QStringLiteral("İptal")};
  static const QStringList Sorumluluklar{QStringLiteral("Sadece Oda Ücretleri"), QStringLiteral("Sadece Extralar"),
                                         QStringLiteral("Tüm Harcamalar")};
  // The state is the index into the list, from 0 to 3; another number gives an empty text instead
  // of reading past the end.
  const int Durum = KlnAlan(D, "REZERVE")->AsInteger();
  KlnAlan(D, "REZERVE_STR")->SetAsString(Durum >= 0 && Durum < 4 ? Durumlar.at(Durum) : QString());
  // This code starts at 1, hence the - 1: 2 gives the entry at index 1, "Sadece Extralar".
  const int Sor = KlnAlan(D, "SORUMLULUK")->AsInteger();
  KlnAlan(D, "SORUMLULUK_STR")->SetAsString(Sor >= 1 && Sor <= 3 ? Sorumluluklar.at(Sor - 1) : QString());
  KlnAlan(D, "ADISOYADI")->SetAsString(KlnAlan(D, "ADI")->AsString() + QLatin1Char(' ') + KlnAlan(D, "SOYADI")->AsString());
  TField *C = KlnAlan(D, "CINSIYET");
  // A missing gender is shown like 0. The export does not take it that way, because XmlKontrol
  // tests the CINSIYET column itself and stops on null.
  const int Cinsiyet = C->IsNull() ? 0 : C->AsInteger();
  KlnAlan(D, "CINSIYET_STR")
      ->SetAsString(Cinsiyet == 0 ? QStringLiteral("Erkek") : Cinsiyet == 1 ? QStringLiteral("Kadın") : QString());
  const int Hal = KlnAlan(D, "N_MEDENIHAL")->AsInteger();
  KlnAlan(D, "MEDENI_HAL")
      ->SetAsString(Hal == 1 ? QStringLiteral("Evli") : Hal == 2 ? QStringLiteral("Bekar") : QString());
}

void TF_KalanlarF::KartiniAcExecute() {
  if (ListeBos())
    return;
  // Opens the stay of the current row, so all guests of one stay lead to the same card. The list's
  // query is handed over to the card together with the key.
  const qint64 Kod = KlnAlan(Arama_Q, "BLRZKODU")->AsLargeInt();
  Genel::FormAc(K_RezKF);
  if (K_RezKF)
    K_RezKF->RezAc(double(Kod), QString(), Arama_Q);
}

void TF_KalanlarF::MisAcExecute() {
  if (ListeBos())
    return;
  const qint64 Kod = KlnAlan(Arama_Q, "BLKODU")->AsLargeInt();
  // An open guest card is closed before another guest is loaded. If the pointer is still set after
  // Close, the card has refused to close, and the method leaves it as it is.
  if (K_MusteriF) {
    K_MusteriF->Close();
    if (K_MusteriF)
      return; // it kept its unsaved changes
  }
  Genel::FormAc(K_MusteriF);
  if (K_MusteriF) {
    // The guest is loaded before the card is shown.
    K_MusteriF->MisafirKartAc(Kod);
    K_MusteriF->Show();
  }
}

// Puts back the controls that have a starting value of their own: no stay period, "Ayrılmayanlar",
// no overnight listing and today's date without a time of day.
void TF_KalanlarF::TemizleEk() {
  DateKONAKLAMA1->SetText(QString());
  DateKONAKLAMA2->SetText(QString());
  RadioDURUMU->SetItemIndex(1);
  CheckGECELEYEN->SetChecked(false);
  DkKonakBas->SetDate(std::floor(Now()));
}

QList<TField *> TF_KalanlarF::TutarAlanlari() const {
  QList<TField *> L;
  // FindField with a test, because the query has no such fields until they have been created.
  for (const char *A : {"GUNLUKUCRET", "UCRET"})
    if (TField *F = Arama_Q->FindField(QString::fromLatin1(A)))
      L << F;
  return L;
}

QWidget *TF_KalanlarF::IlkKontrol() const { return EditGNLARM; }

QString TF_KalanlarF::KonaklamaBaslik() const {
  return QStringLiteral("KONAKLAMA YERİ ") + DkKonakBas->Text() + QStringLiteral(" GÜNÜ KAYIT ÖRNEĞİ");
}

// ---------------------------------------------------------------------------------------
// The accommodation XML

QString TF_KalanlarF::XmlKontrol() {
  // Goes through the rows from the first and returns the text of the first gap found, or an empty
  // text if there is none. It returns without moving on, so the cursor stays on the row to be
  // corrected, and the message's hint to press Enter opens that guest's card.
  TDataSet *D = Arama_Q;
  for (D->First(); !D->Eof(); D->Next()) {
    const QString Uyruk = KlnAlan(D, "UYRUGU")->AsString().trimmed();
    // True for a guest with nationality "TC" whose document is not a passport. Parents' names and
    // the place of registration are asked of these guests only; the identity number is asked of
    // each "TC" guest, with a passport too.
    const bool Kimlikli = Uyruk == QLatin1String("TC") &&
                          TDkGenelCmp::DkUpperCase(KlnMetin(D, "HUVIYETTURU")) != QLatin1String("PASAPORT");
    // All rules are worked out for the row, but only the first one that fails is reported, so the
    // order of the list decides which gap the user hears of first.
    struct TKural {
      bool Eksik;
      const char *Metin;
    } Kurallar[] = {
        {KlnMetin(D, "ADI").isEmpty(), "Kaydın adı girilmemiş"},
        {KlnMetin(D, "SOYADI").isEmpty(), "Kaydın  soyadı girilmemiş"},
        {Uyruk.isEmpty(), "Kaydın uyruğu girilmemiş"},
        {Kimlikli && KlnMetin(D, "N_BABAADI").isEmpty(), "Kaydın baba adı girilmemiş"},
        {Kimlikli && KlnMetin(D, "N_ANAADI").isEmpty(), "Kaydın ana adı girilmemiş"},
        {KlnMetin(D, "N_DOGUMYERI").isEmpty(), "Kaydın doğum yeri girilmemiş"},
        {KlnAlan(D, "N_DOGTAR")->IsNull(), "Kaydın doğum tarihi girilmemiş"},
        {Uyruk == QLatin1String("TC") && KlnMetin(D, "N_TCKIMLIKNO").isEmpty(), "Kaydın T.C. kimlik numarası girilmemiş"},
        {KlnMetin(D, "HUVIYETTURU").isEmpty(), "Kaydın kimlik belge türü girilmemiş"},
        {KlnMetin(D, "SERINO").isEmpty(), "Kaydın kimlik seri no su girilmemiş"},
        {KlnAlan(D, "CINSIYET")->IsNull(), "Kaydın cinsiyeti girilmemiş"},
        {KlnAlan(D, "N_MEDENIHAL")->IsNull(), "Kaydın medeni hali girilmemiş"},
        {KlnMetin(D, "ADRES").isEmpty(), "Kaydın adresi girilmemiş"},
        {KlnAlan(D, "GELIS_TARIHI")->IsNull(), "Kaydın giriş tarihi girilmemiş"},
        {Kimlikli && KlnMetin(D, "N_IL").isEmpty(), "Kaydın nüfusa kayıtlı olduğu il girilmemiş"},
        {Kimlikli && KlnMetin(D, "N_ILCE").isEmpty(), "Kaydın nüfusa kayıtlı olduğu ilçe girilmemiş"},
    };
    for (const TKural &K : Kurallar)
      if (K.Eksik)
        return KlnAlan(D, "ADI")->AsString() + QLatin1Char(' ') + KlnAlan(D, "SOYADI")->AsString() +
               QStringLiteral("\r\n") + QString::number(KlnAlan(D, "BLRZKODU")->AsLargeInt()) +
               QStringLiteral(" Rezervasyon Nolu") + QStringLiteral("\r\n") + QString::fromUtf8(K.Metin) +
               QStringLiteral("\r\n") + QStringLiteral("Kaydı Düzeltmek İçin Enter Tuşuna Basınız");
  }
  return QString();
}

// Builds the document as bytes, not as text, because the hash has to be taken over exactly what is
// written to the file. Blanks, line ends and the order of the attributes are part of those bytes.
QByteArray TF_KalanlarF::XmlBelgesi(const TXmlBaslik &ABaslik) {
  const QByteArray Son = "\r\n";
  const QByteArray Girinti5(5, ' '), Girinti10(10, ' ');
  // Values go through XmlDegeri here, so pass them unescaped; the names are written as they are
  // and have to be plain ASCII.
  auto Nitelik = [](const char *AAd, const QString &ADeger) {
    return QByteArray(AAd) + "=\"" + XmlDegeri(ADeger) + '"';
  };
  QByteArray Govde;
  Govde += "<Konaklama " + Son;
  Govde += Girinti5 + Nitelik("TesisKodu", ABaslik.TesisKodu) + Son;
  Govde += Girinti5 + Nitelik("Tarih", ABaslik.Tarih.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + Son;
  Govde += Girinti5 + Nitelik("GonderenProgram", QStringLiteral("Dolmatek Misafira")) + Son;
  Govde += Girinti5 + Nitelik("GonderenProgramVersiyon", ABaslik.Versiyon) + '>' + Son;
  TDataSet *D = Arama_Q;
  // Numbers the written persons from 1, independent of the keys in the database.
  int Sira = 0;
  // A closed query gives a document with its header and no persons.
  if (D->Active())
    for (D->First(); !D->Eof(); D->Next()) {
      ++Sira;
      // The state decides the departure attribute: 0, still in the house, writes a single blank; 1
      // writes the departure date and time; other states leave it empty.
      const int Durum = KlnAlan(D, "REZERVE")->AsInteger();
      QString Adres = KlnAlan(D, "ADRES")->AsString();
      // A line break "\r\n" in an address becomes one blank: the first half is replaced, the
      // second removed. Left to XmlDegeri, both would vanish and the words on either side would
      // run together.
      Adres.replace(QLatin1Char('\r'), QLatin1Char(' '));
      Adres.remove(QLatin1Char('\n'));
      TField *Dogum = KlnAlan(D, "N_DOGTAR");
      // The order of the pairs is the order of the attributes in the file. CINSIYET_STR and
      // MEDENI_HAL are calculated fields, so HesapliAlanlar must have filled them for the row.
      const QList<QPair<const char *, QString>> Degerler{
          {"SiraNo", QString::number(Sira)},
          {"TCKimlikNo", KlnAlan(D, "N_TCKIMLIKNO")->AsString()},
          {"Adi", KlnAlan(D, "ADI")->AsString()},
          {"Soyadi", KlnAlan(D, "SOYADI")->AsString()},
          {"BabaAdi", KlnAlan(D, "N_BABAADI")->AsString()},
          {"AnaAdi", KlnAlan(D, "N_ANAADI")->AsString()},
          {"DogumYeri", KlnAlan(D, "N_DOGUMYERI")->AsString()},
          {"DogumTarihi", Dogum->IsNull() ? QString() : DateTimeToQDateTime(Dogum->AsDateTime()).toString(QStringLiteral("yyyy-MM-dd"))},
          {"Uyrugu", KlnAlan(D, "UYRUGU")->AsString()},
          {"KimlikBelgesiTuru", KlnAlan(D, "HUVIYETTURU")->AsString().left(1)},
          {"KimlikSeriNo", KlnAlan(D, "SERINO")->AsString()},
          {"NufusaKayitliOlduguIl", KlnAlan(D, "N_IL")->AsString()},
          {"NufusaKayitliOlduguIlce", KlnAlan(D, "N_ILCE")->AsString()},
          {"NufusaKayitliOlduguMahalle", KlnAlan(D, "N_MAHKOY")->AsString()},
          {"NufusCilt", KlnAlan(D, "N_CILT")->AsString()},
          {"NufusAileSira", KlnAlan(D, "N_AILESIRA")->AsString()},
          {"NufusSiraNo", KlnAlan(D, "N_SIRANO")->AsString()},
          {"Cinsiyet", KlnAlan(D, "CINSIYET_STR")->AsString().left(1)},
          {"MedeniHali", KlnAlan(D, "MEDENI_HAL")->AsString().left(1)},
          {"Isi", KlnAlan(D, "MESLEGI")->AsString()},
          {"IkametAdresi", Adres},
          {"GelisTarihi", KlnZaman(KlnAlan(D, "GELIS_TARIHI"), KlnAlan(D, "GELIS_SAAT"))},
          {"AyrilisTarihi",
           Durum == 0 ? QStringLiteral(" ") : Durum == 1 ? KlnZaman(KlnAlan(D, "GIDIS_TARIHI"), KlnAlan(D, "GIDIS_SAAT")) : QString()},
          {"VerilenOdaNo", KlnAlan(D, "ODANO")->AsString()},
          {"AracPlakaNo", KlnAlan(D, "PLAKA")->AsString()},
      };
      Govde += Girinti5 + "<Kisi " + Son;
      // The last attribute also closes the element with "/>", found by its index, so attributes
      // can be added to the list without a change here.
      for (int I = 0; I < Degerler.size(); ++I)
        Govde += Girinti10 + Nitelik(Degerler[I].first, Degerler[I].second) + (I + 1 == Degerler.size() ? "/>" : "") + Son;
    }
  Govde += "</Konaklama>" + Son;
  // The hash covers the text from "<Konaklama " up to the line end after the closing tag. The two
  // lines put in front of it are outside, which they must be, as one of them carries the hash;
  // nothing may be added to Govde after this point.
  const QByteArray Hash = QCryptographicHash::hash(Govde, QCryptographicHash::Md5).toHex().toUpper();
  // The declared encoding has to stay in step with the bytes XmlDegeri writes.
  return "<?xml version=\"1.0\" encoding=\"iso-8859-9\"?>" + Son + "<?hash " + Hash + "?>" + Son + Govde;
}

// Runs from the cheap checks to the writing: open list, facility code, complete rows, target file,
// then the document. Each step that fails or is declined returns without touching the file.
void TF_KalanlarF::XmlAktar() {
  TDkZenvaraGenelCmp *G = KlnG();
  if (!Arama_Q->Active()) {
    ListeBos();
    return;
  }
  // The code goes into the header of the document, so an export without it is not started.
  TField *Tesis = KlnAyar("TESISKODU");
  if (!Tesis || Tesis->AsString().trimmed().isEmpty()) {
    G->MesajBilgi(QStringLiteral("Otel kayıt kısmından Otel Tesis Kodu belirtilmemiş"), KlnTip(), DKRXDBGrid1);
    return;
  }
  // 2. The grid frozen; the folder XML of the settings folder.
  Arama_Q->DisableControls();
  // Lets the grid follow the query again on each way out. Its destructor also runs after a failed
  // check, and the grid then shows the row on which XmlKontrol stopped.
  struct TCoz {
    TDataSet *D;
    ~TCoz() { D->EnableControls(); }
  } Coz{Arama_Q};
  const QString Varsayilan = G->DataDizini() + QStringLiteral("XML/");
  // The default folder is made even when the user has set another one; it does no harm if it is
  // already there.
  QDir().mkpath(Varsayilan);
  // 3. The checks; the first failure stops it on its row.
  const QString Hata = XmlKontrol();
  if (!Hata.isEmpty()) {
    G->MesajBilgi(Hata, KlnTip(), DKRXDBGrid1);
    return;
  }
  // 4. The document and its file, one per day.
  QString Klasor = AnaF && AnaF->FSAyar ? AnaF->FSAyar->GetStoredValue(QStringLiteral("XMLYOL")).toString().trimmed() : QString();
  // Without a folder in XMLYOL the default one is used. Otherwise a slash is added where neither
  // kind ends the path: "D:/Rapor" becomes "D:/Rapor/", and "D:\Rapor\" stays as it is.
  if (Klasor.isEmpty())
    Klasor = Varsayilan;
  else if (!Klasor.endsWith(QLatin1Char('/')) && !Klasor.endsWith(QLatin1Char('\\')))
    Klasor += QLatin1Char('/');
  // The day in the name makes one file per day. If it exists, the user is asked first, with the
  // second button as the default, so a hasty Enter does not replace the file.
  const QString Dosya = Klasor + QStringLiteral("gonder") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                        QStringLiteral(".xml");
  // A later export of the day replaces the day's file only when the user says so.
  if (QFileInfo::exists(Dosya) &&
      G->MesajYESNO(QStringLiteral("Bugünün XML dosyası mevcut. Üzerine yazılsın mı?"), MB_DEFBUTTON2, MB_ICONQUESTION) !=
          mrYes)
    return;
  // Covers both the building and the writing, so an error in either ends in a message and
  // XmlDosyasi keeps its former value.
  try {
    TXmlBaslik B;
    B.TesisKodu = Tesis->AsString().trimmed();
    B.Tarih = QDateTime::currentDateTime();
    B.Versiyon = ProgramSurumu();
    WriteFileBytes(Dosya, XmlBelgesi(B));
  } catch (const std::exception &E) {
    G->MesajBilgi(QStringLiteral("XML aktarımında problemle karşılaşıldı\r\n") + QString::fromUtf8(E.what()), KlnTip(), DKRXDBGrid1);
    return;
  }
  // Set after the file has been written, so it names the last export that succeeded.
  XmlDosyasi = Dosya;
  G->MesajBilgi(QStringLiteral("XML aktarım işlemi tamamlandı\r\nDosya : ") + QDir::toNativeSeparators(Dosya), KlnTip(), DKRXDBGrid1);
}
