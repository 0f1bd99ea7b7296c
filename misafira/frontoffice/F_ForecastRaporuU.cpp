/*
 * Builds a report table in memory: sixteen fixed rows of room and bed counts, with one column for
 * each day of a chosen range. Filtrele does the run: it reads the hotel's totals into Toplam,
 * checks the dates, makes the fields and grid columns, seeds the matrix Deger as if the hotel were
 * empty, and then walks the stays night by night to correct it. A row's number links everything,
 * as it picks the matrix line, the caption and the background. Picking a month sets the two dates
 * and typing a date clears the month, with FTarihAyarlaniyor telling the two apart.
 */
#include "misafira/frontoffice/F_ForecastRaporuU.h"

#include "misafira/shell/D_GenelU.h"
#include "misafira/shell/GenelU.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QHash>
#include <QSet>

#include <cmath>

TF_ForecastRaporuF *F_ForecastRaporuF = nullptr;

namespace {

// The caption at index R-1 belongs to row R of the matrix in Filtrele, and FrcSatirRengi colours
// by the same R, so moving or inserting a caption means changing all three. The texts are UTF-8
// and are read with fromUtf8.
const char *const FrcSatirlar[16] = {"Tek Kişilik Boş Yatak Toplamı",
                                     "Çift Kişilik Boş Yatak Toplamı",
                                     "Tek Kişilik Yatak Rezervasyon Toplamı",
                                     "Çift Kişilik Yatak Rezervasyon Toplamı",
                                     "Boş Oda Toplamı (Rez. Dahil)",
                                     "Boş Oda Toplamı",
                                     "Dolu Oda Toplamı",
                                     "Blokeli Oda Toplamı",
                                     "Tek Kişilik Dolu Yatak Toplamı",
                                     "Cift Kişilik Dolu Yatak Toplamı",
                                     "Tek Kişilik Yatak Toplamı",
                                     "Çift Kişilik Yatak Toplamı",
                                     "Arızalı Yatak Toplamı",
                                     "Arızalı Oda Toplamı",
                                     "Yatak Toplamı",
                                     "Oda Toplamı"};

// The blank item that AyarlarYuklendi puts first moves these by one, so an item's index is the
// month's number: "Mart" is at 2 here and at 3 in ComboAY.
const char *const FrcAylar[12] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs",  "Haziran",
                                  "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

// The "Otel Özeti" column's background (a Windows colour value).
const TColor FrcOzetRengi = static_cast<TColor>(0x80FF80);

// Row backgrounds by the row's order (Windows colour values).
TColor FrcSatirRengi(int ASira) {
  // Such a colour has blue in the high byte, then green, then red: 0xC5FECA is blue C5, green FE,
  // red CA. The single-bed and double-bed rows of one kind share a colour, and rows 15 and 16 take
  // the default.
  switch (ASira) {
  case 1:
  case 2:
    return static_cast<TColor>(0xD9F9F7);
  case 3:
  case 4:
    return static_cast<TColor>(0xCADBFF);
  case 5:
    return static_cast<TColor>(0xC5FECA);
  case 6:
    return static_cast<TColor>(0x8AFD96);
  case 7:
    return static_cast<TColor>(0xFFBFFF);
  case 8:
    return static_cast<TColor>(0xFFBBFF);
  case 9:
  case 10:
    return static_cast<TColor>(0xF0C5C1);
  case 11:
  case 12:
    return static_cast<TColor>(0xEEFD99);
  case 13:
  case 14:
    return static_cast<TColor>(0x9F9FFF);
  default:
    return static_cast<TColor>(0xA4A4A4);
  }
}

TListeAyari ForecastAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_ForecastRaporuF");
  A.Baslik = QStringLiteral("Forecast Raporu");
  A.AyarTablosu = QStringLiteral("REZERVASYON");
  A.KartiniAc = false;
  return A;
}

// "CASE WHEN <bed n exists and is of the kind> THEN 1 ELSE 0 END + ..." over the ten beds.
QString FrcYatakToplami(const QString &ACesit) {
  // The kind is "0" for single and "1" for double; an empty text counts beds of either kind. With
  // N = 3 and kind 0 the term is CASE WHEN YTIP3='1' AND YCESIT3=0 THEN 1 ELSE 0 END. The sum
  // comes back without parentheses, so it belongs where a whole expression can stand, as inside
  // SUM or after THEN.
  QStringList L;
  for (int N = 1; N <= 10; ++N)
    L << (ACesit.isEmpty() ? QStringLiteral("CASE WHEN YTIP%1='1' THEN 1 ELSE 0 END").arg(N)
                           : QStringLiteral("CASE WHEN YTIP%1='1' AND YCESIT%1=%2 THEN 1 ELSE 0 END").arg(N).arg(ACesit));
  return L.join(QStringLiteral(" + "));
}

} // namespace

TF_ForecastRaporuF::TF_ForecastRaporuF(TComponent *AOwner) : TListeFormu(AOwner, ForecastAyari()) {
  // No sort page, no audit page and no print button of its own.
  if (TabSIRA)
    TabSIRA->SetTabVisible(false);
  TabYETKILI->SetTabVisible(false);
  ToolButtonYazdir->setVisible(false);

  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  auto Tarih = [this](const char *AName, const QString &ACap, int ATop) {
    Etiket(TabFILTRE, ACap, 8, ATop, 90);
    auto *D = new TDateEdit(this);
    D->SetName(QString::fromLatin1(AName));
    D->SetParent(TabFILTRE);
    D->SetBounds(104, ATop, 120, 22);
    // Typing into a date clears the month choice.
    QObject::connect(D, &QLineEdit::textChanged, this, [this] {
      // SetDate changes the text too, so without this flag picking a month would blank the month
      // box again. ComboAY is created after the date boxes, so nothing may change their text
      // before it exists.
      if (!FTarihAyarlaniyor)
        ComboAY->SetItemIndex(0);
    });
    return D;
  };
  DateBASLANGIC = Tarih("DateBASLANGIC", QStringLiteral("Başlangıç Tarihi"), 10);
  DateBITIS = Tarih("DateBITIS", QStringLiteral("Bitiş Tarihi"), 38);
  Etiket(TabFILTRE, QStringLiteral("Ay"), 8, 66, 90);
  ComboAY = new TComboBox(this);
  ComboAY->SetName(QStringLiteral("ComboAY"));
  ComboAY->SetParent(TabFILTRE);
  ComboAY->SetStyle(csDropDownList);
  ComboAY->SetBounds(104, 66, 120, 22);
  ComboAY->OnChange = [this](TObject *) { AySecildi(); };

  Rapor_M = new TDkMemoryData(this);
  Rapor_M->SetName(QStringLiteral("Rapor_M"));
  Rapor_S = new TDataSource(this);
  Rapor_S->SetName(QStringLiteral("Rapor_S"));
  Rapor_S->SetDataSet(Rapor_M);
  // The grid reads Rapor_M in place of the frame's query. Its rows are totals, with no single stay
  // behind them for a double click to open.
  DKRXDBGrid1->SetDataSource(Rapor_S);
  DKRXDBGrid1->OnDblClick = nullptr;
  DKRXDBGrid1->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background, bool Highlight) {
    // A highlighted cell keeps the grid's own colours. The row's number is looked up with
    // FindField because SIRALAMA is made only when Filtrele builds the fields.
    if (Highlight || !Field || Field->DataSet() != Rapor_M)
      return;
    // The titles keep their column's own colour; the other cells take their row's.
    if (Field->FieldName() == QLatin1String("OTEL_OZETI")) {
      Background = FrcOzetRengi;
      AFont.Color = clBlack;
    } else if (TField *S = Rapor_M->FindField(QStringLiteral("SIRALAMA"))) {
      Background = FrcSatirRengi(S->AsInteger());
      AFont.Color = clBlack;
    }
  };
}

TF_ForecastRaporuF::~TF_ForecastRaporuF() {
  // Only the form the global points to may clear it; another instance being destroyed leaves it
  // alone.
  if (F_ForecastRaporuF == this)
    F_ForecastRaporuF = nullptr;
}

QStringList TF_ForecastRaporuF::TabanSatirlari() const {
  // The frame's query is not the report: the report table is built by Filtrele.
  return {QStringLiteral("SELECT BLRZKODU FROM REZERVASYON"), QStringLiteral("WHERE 1=1")};
}

QWidget *TF_ForecastRaporuF::IlkKontrol() const { return DateBASLANGIC; }

QString TF_ForecastRaporuF::GunAlani(const QDate &AGun) {
  // The day's text with its date separators turned into underscores, so that it can serve as a
  // field name: with a dot as separator, 05.03 becomes 05_03. Filtrele uses it both to create a
  // day's field and to find it again, so both sides must go through here.
  return DateToStr(QDateToDateTime(AGun)).replace(FormatSettings.DateSeparator, QLatin1Char('_'));
}

void TF_ForecastRaporuF::AyarlarYuklendi() {
  // The audit page stays hidden whatever the audit right shows.
  TabYETKILI->SetTabVisible(false);
  // Refilling the list with signals on could run AySecildi and move the dates.
  ComboAY->blockSignals(true);
  ComboAY->Items().Clear();
  ComboAY->Items().Add(QString());
  for (const char *A : FrcAylar)
    ComboAY->Items().Add(QString::fromUtf8(A));
  ComboAY->blockSignals(false);
  OtelToplamlariOku();
}

void TF_ForecastRaporuF::TemizleEk() {
  // The current month.
  ComboAY->blockSignals(true);
  ComboAY->SetItemIndex(0);
  ComboAY->blockSignals(false);
  const QDate Bugun = QDate::currentDate();
  FTarihAyarlaniyor = true;
  DateBASLANGIC->SetDate(QDateToDateTime(QDate(Bugun.year(), Bugun.month(), 1)));
  // The last day comes from daysInMonth, so short months and leap years need no case of their own.
  DateBITIS->SetDate(QDateToDateTime(QDate(Bugun.year(), Bugun.month(), Bugun.daysInMonth())));
  FTarihAyarlaniyor = false;
}

void TF_ForecastRaporuF::AySecildi() {
  // Index 0 is the blank item and -1 is no choice at all; both leave the dates as they are.
  const int Ay = ComboAY->ItemIndex();
  if (Ay < 1 || Ay > 12)
    return;
  const QDate Ilk(QDate::currentDate().year(), Ay, 1);
  FTarihAyarlaniyor = true;
  DateBASLANGIC->SetDate(QDateToDateTime(Ilk));
  DateBITIS->SetDate(QDateToDateTime(QDate(Ilk.year(), Ay, Ilk.daysInMonth())));
  FTarihAyarlaniyor = false;
}

void TF_ForecastRaporuF::OtelToplamlariOku() {
  // Without a connection Toplam keeps the figures of the last reading, or its zeros.
  if (!D_Genel || !D_Genel->Ana_DB->Connected())
    return;
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_DB->Transaction());
  const QString Tek = FrcYatakToplami(QStringLiteral("0")), Cift = FrcYatakToplami(QStringLiteral("1"));
  // One pass over ODA_KAYIT gives all seven figures. Each bed expression adds up a room's ten
  // places, and the CASE on ARIZALI repeats it for the out-of-order rooms, which are therefore
  // part of the full totals and not apart from them.
  Q.SQL()->SetText(QStringLiteral("SELECT COUNT(*) AS ODA, SUM(%1) AS TEK, SUM(%2) AS CIFT, SUM(%3) AS YATAK, "
                                  "SUM(CASE WHEN ARIZALI=1 THEN %1 ELSE 0 END) AS ATEK, "
                                  "SUM(CASE WHEN ARIZALI=1 THEN %2 ELSE 0 END) AS ACIFT, "
                                  "SUM(CASE WHEN ARIZALI=1 THEN 1 ELSE 0 END) AS AODA FROM ODA_KAYIT")
                       .arg(Tek, Cift, FrcYatakToplami(QString())));
  Q.Open();
  auto V = [&Q](const char *A) { return Q.FieldByName(QString::fromLatin1(A))->AsLargeInt(); };
  Toplam.Oda = V("ODA");
  Toplam.TekYatak = V("TEK");
  Toplam.CiftYatak = V("CIFT");
  Toplam.Yatak = V("YATAK");
  Toplam.ArizaliTek = V("ATEK");
  Toplam.ArizaliCift = V("ACIFT");
  Toplam.ArizaliOda = V("AODA");
}

qint64 TF_ForecastRaporuF::DoluOda(const QDate &AGun, const QString &ADurumlar) {
  // A failing count is an error of the run, not a figure.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_DB->Transaction());
  // Both parameters get the same day, so the conditions come down to arrival <= day < departure: a
  // stay from the 10th to the 12th takes its room on the 10th and 11th and leaves it free on the
  // 12th. DISTINCT counts a room once however many guests share it. ADurumlar goes into the SQL as
  // text, so callers pass a fixed list such as "0, 1".
  Q.SQL()->SetText(QStringLiteral("SELECT COUNT(DISTINCT M.BLODAKODU) FROM REZERVASYON_MUSTERI M "
                                  "JOIN REZERVASYON R ON R.BLRZKODU=M.BLREZERVASYONKODU "
                                  "WHERE R.REZERVE IN (%1) AND ((R.GELIS_TARIHI<=:S AND :S<R.GIDIS_TARIHI) "
                                  "OR (R.GELIS_TARIHI<=:E AND :E<R.GIDIS_TARIHI) "
                                  "OR (R.GELIS_TARIHI<=:S AND :E<R.GIDIS_TARIHI) "
                                  "OR (:S<=R.GELIS_TARIHI AND :E>R.GIDIS_TARIHI))")
                       .arg(ADurumlar));
  Q.ParamByName(QStringLiteral("S"))->SetAsDate(QDateToDateTime(AGun));
  Q.ParamByName(QStringLiteral("E"))->SetAsDate(QDateToDateTime(AGun));
  Q.Open();
  return Q.Fields()[0]->AsLargeInt();
}

// The matrix is complete before Rapor_M is opened and written. The table is closed ahead of the
// date checks, so a missing date ends the run with a message and no report on show.
void TF_ForecastRaporuF::Filtrele() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel)
    return;
  // 1. The wait indication; the table emptied and its display held on every path.
  G->FFormFiltreBasla(this, ActionList1, QString());
  Rapor_M->DisableControls();
  // Its destructor runs on each way out, the early returns and an exception from a query included,
  // so the grid cannot stay frozen nor the wait indication stay up.
  struct TBitir {
    TF_ForecastRaporuF *F;
    TDkZenvaraGenelCmp *G;
    ~TBitir() {
      F->Rapor_M->EnableControls();
      G->FFormFiltreBitir(F, F->ActionList1);
    }
  } Bitir{this, G};
  Rapor_M->Close();

  // 2. - 3.
  OtelToplamlariOku();
  const TDateTime Bas = DateBASLANGIC->Date(), Bit = DateBITIS->Date();
  if (Bas <= 0) {
    G->MesajBilgi(QStringLiteral("Eksik/Geçersiz bilgi girişi : ") + QStringLiteral("Başlangıç Tarihi"),
                  static_cast<std::uint16_t>(GenelMesajTipi), DateBASLANGIC);
    DateBASLANGIC->setFocus();
    return;
  }
  if (Bit <= 0) {
    G->MesajBilgi(QStringLiteral("Eksik/Geçersiz bilgi girişi : ") + QStringLiteral("Bitiş Tarihi"),
                  static_cast<std::uint16_t>(GenelMesajTipi), DateBITIS);
    DateBITIS->setFocus();
    return;
  }
  const QDate S = DateTimeToQDate(std::floor(Bas)), E = DateTimeToQDate(std::floor(Bit));

  // 4. The fields and columns: one day column per day from the start date.
  const qint64 GunSayisi = std::llabs(S.daysTo(E)) + 1;
  // Both ends count: the 1st and the 31st are 30 days apart and give 31 columns.
  QList<QDate> Gunler;
  for (qint64 I = 0; I < GunSayisi; ++I)
    Gunler << S.addDays(I);
  Genel::TCreateDataSetField Alanlar;
  int Sayi = 0;
  Genel::DinamikAlanEkle(Alanlar, Sayi, ftLargeint, QStringLiteral("SIRALAMA"), 0, QString(), 0, clWindow,
                         taLeftJustify, taLeftJustify, false);
  Genel::DinamikAlanEkle(Alanlar, Sayi, ftLargeint, QStringLiteral("ISLEM_KODU"), 0, QString(), 0, clWindow,
                         taLeftJustify, taLeftJustify, false);
  Genel::DinamikAlanEkle(Alanlar, Sayi, ftString, QStringLiteral("OTEL_OZETI"), 100, QStringLiteral("Otel Özeti"),
                         250, FrcOzetRengi, taLeftJustify, taLeftJustify, true);
  for (const QDate &D : Gunler)
    Genel::DinamikAlanEkle(Alanlar, Sayi, ftInteger, GunAlani(D), 0, DateToStr(QDateToDateTime(D)), 75, clWindow,
                           taCenter, taCenter, true);
  Genel::DinamikAlanlariOlustur(Rapor_M, DKRXDBGrid1, Alanlar, true);
  // These are the three fields added ahead of the days; another one before them would change this
  // number.
  DKRXDBGrid1->SetFixedCols(3);

  // 5. The starting values of every day.
  QHash<QDate, int> Sutun;
  for (int I = 0; I < Gunler.size(); ++I)
    Sutun.insert(Gunler[I], I);
  QVector<QVector<qint64>> Deger(17, QVector<qint64>(Gunler.size(), 0));
  auto Toplamlar = [this, &Deger](int I) {
    Deger[11][I] = Toplam.TekYatak;
    Deger[12][I] = Toplam.CiftYatak;
    Deger[13][I] = Toplam.ArizaliTek + Toplam.ArizaliCift;
    Deger[14][I] = Toplam.ArizaliOda;
    Deger[15][I] = Toplam.Yatak;
    Deger[16][I] = Toplam.Oda;
  };
  // A day on which no counted night falls keeps these values: all beds and rooms free, and zeros
  // in the reserved, occupied and blocked rows.
  for (int I = 0; I < Gunler.size(); ++I) {
    Deger[1][I] = Toplam.TekYatak;
    Deger[2][I] = Toplam.CiftYatak;
    Deger[5][I] = Deger[6][I] = Toplam.Oda;
    Toplamlar(I);
  }

  // 6. The stays touching the range, with their room's bed kinds and their guest rows.
  TDkAdQuery Q(nullptr);
  Q.SetConnection(D_Genel->Ana_DB);
  Q.SetTransaction(D_Genel->Ana_DB->Transaction());
  QStringList Cesitler;
  for (int N = 1; N <= 10; ++N)
    Cesitler << QStringLiteral("O.YCESIT%1").arg(N);
  // The four conditions take a stay that covers the first day, covers the last day, spans the
  // range or lies inside it. A stay leaving on the first day is fetched as well but adds no night,
  // since the walk below stops before the departure. The comparison with 3 also drops a stay whose
  // REZERVE is NULL.
  Q.SQL()->SetText(QStringLiteral("SELECT R.BLRZKODU, R.REZERVE, R.GELIS_TARIHI, R.GIDIS_TARIHI, M.BLODAKODU, "
                                  "M.YATAKTIP, M.BLOKE, %1 FROM REZERVASYON R "
                                  "LEFT JOIN ODA_KAYIT O ON O.ODABLKODU=R.ODAKODU "
                                  "LEFT JOIN REZERVASYON_MUSTERI M ON M.BLREZERVASYONKODU=R.BLRZKODU "
                                  "WHERE R.ODAKODU > 0 AND R.REZERVE <> 3 AND ("
                                  "(R.GELIS_TARIHI<=:S AND :S<=R.GIDIS_TARIHI) OR (R.GELIS_TARIHI<=:E AND :E<=R.GIDIS_TARIHI) "
                                  "OR (R.GELIS_TARIHI<=:S AND :E<=R.GIDIS_TARIHI) OR (:S<=R.GELIS_TARIHI AND R.GIDIS_TARIHI<=:E))")
                       .arg(Cesitler.join(QStringLiteral(", "))));
  Q.ParamByName(QStringLiteral("S"))->SetAsDate(QDateToDateTime(S));
  Q.ParamByName(QStringLiteral("E"))->SetAsDate(QDateToDateTime(E));
  Q.Open();

  // 7. The first row of each stay, room and bed counts; a blocked stay counts once.
  QSet<QString> Sayilan;
  QSet<qint64> Blokeli;
  QHash<QDate, qint64> OdaRez, OdaDolu;
  for (; !Q.Eof(); Q.Next()) {
    const qint64 Rez = Q.FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
    const int Yatak = Q.FieldByName(QStringLiteral("YATAKTIP"))->AsInteger();
    // Two guest rows with the same stay, room and bed number, say 120|14|2, are one bed taken, so
    // the second is skipped, its BLOKE included.
    const QString Anahtar = QStringLiteral("%1|%2|%3")
                                .arg(Rez)
                                .arg(Q.FieldByName(QStringLiteral("BLODAKODU"))->AsLargeInt())
                                .arg(Yatak);
    if (Sayilan.contains(Anahtar))
      continue;
    Sayilan.insert(Anahtar);
    // 7.1
    if (Yatak < 1 || Yatak > 10)
      continue;
    // The bed number picks the column: bed 2 reads YCESIT2. The range check above keeps the name
    // within the ten columns of the query.
    const int Cesit = Q.FieldByName(QStringLiteral("YCESIT%1").arg(Yatak))->AsInteger();
    // 7.2
    const int Rezerve = Q.FieldByName(QStringLiteral("REZERVE"))->AsInteger();
    const bool RezerveNull = Q.FieldByName(QStringLiteral("REZERVE"))->IsNull();
    // 0 means no bed row. State 2 goes to the reserved rows 3 and 4, states 0 and 1 to the
    // occupied rows 9 and 10, with single beds in the first row of each pair.
    int Satir = 0;
    if (!RezerveNull && Rezerve == 2)
      Satir = Cesit == 0 ? 3 : 4;
    else if (!RezerveNull && (Rezerve == 0 || Rezerve == 1))
      Satir = Cesit == 0 ? 9 : 10;
    // 7.3
    bool Bloke = false;
    // BLOKE stands on the guest rows, but row 8 goes up by one per stay and night, so the stay is
    // remembered at its first blocked row.
    if (Q.FieldByName(QStringLiteral("BLOKE"))->AsInteger() == 1 && !Blokeli.contains(Rez)) {
      Blokeli.insert(Rez);
      Bloke = true;
    }
    // 7.4 Every night from the arrival to the day before the departure.
    const QDate A = DateTimeToQDate(Q.FieldByName(QStringLiteral("GELIS_TARIHI"))->AsDateTime());
    const QDate D = DateTimeToQDate(Q.FieldByName(QStringLiteral("GIDIS_TARIHI"))->AsDateTime());
    // Nights outside the range find no column and are passed over: with a range starting on the
    // 1st, a stay from the 30th to the 3rd counts on the 1st and the 2nd.
    for (QDate X = A; X.isValid() && X < D; X = X.addDays(1)) {
      auto I = Sutun.constFind(X);
      if (I == Sutun.constEnd())
        continue;
      const int C = *I;
      if (Satir > 0)
        ++Deger[Satir][C];
      if (Bloke)
        ++Deger[8][C];
      // Worked out anew from the totals after the count above, so repeated passes over a day
      // cannot subtract a bed twice: 20 single beds with 3 reserved and 5 occupied leave 12.
      Deger[1][C] = Toplam.TekYatak - Deger[3][C] - Deger[9][C];
      Deger[2][C] = Toplam.CiftYatak - Deger[4][C] - Deger[10][C];
      // The room counts need two queries for a day, so they are kept by date: 31 days cost at most
      // 62 queries, however many guests there are. Row 5 takes off the reserved rooms as well, row
      // 6 just the occupied ones.
      if (!OdaRez.contains(X)) {
        OdaRez.insert(X, DoluOda(X, QStringLiteral("0, 1, 2")));
        OdaDolu.insert(X, DoluOda(X, QStringLiteral("0, 1")));
      }
      Deger[5][C] = Toplam.Oda - OdaRez.value(X);
      Deger[6][C] = Toplam.Oda - OdaDolu.value(X);
      Deger[7][C] = OdaDolu.value(X);
      Toplamlar(C);
    }
  }

  // The sixteen rows.
  Rapor_M->Open();
  // The row's number goes into SIRALAMA, from which the grid's handler picks the colour.
  for (int R = 1; R <= 16; ++R) {
    Rapor_M->Append();
    Rapor_M->FieldByName(QStringLiteral("SIRALAMA"))->SetAsLargeInt(R);
    Rapor_M->FieldByName(QStringLiteral("ISLEM_KODU"))->SetAsLargeInt(R);
    Rapor_M->FieldByName(QStringLiteral("OTEL_OZETI"))->SetAsString(QString::fromUtf8(FrcSatirlar[R - 1]));
    for (int I = 0; I < Gunler.size(); ++I)
      Rapor_M->FieldByName(GunAlani(Gunler[I]))->SetAsInteger(static_cast<int>(Deger[R][I]));
    Rapor_M->Post();
  }
  // 9.
  Rapor_M->First();
}
