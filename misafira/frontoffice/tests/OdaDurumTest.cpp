// The room status engine on a fresh hotel database: bed states in list rows and bed
// columns, the window of the window modes, room selection by mode and filter, the icon
// view's groups, the room tree and the occupancy chart.
#include "misafira/frontoffice/OdaDurumClassU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/general/DkStorageU.h"
#include "misafira/shell/tests/AnaFormFixture.h"
#include "misafira/shell/tests/ShellTestDb.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EasyListview.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"
#include "testing/EventLoop.h"
#include "testing/QtPrinters.h"
#include "testing/Screenshot.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

using namespace OdaDurumClass;

namespace {

// A TDateTime counts whole days and keeps the time as a fraction of a day, so the results of these
// two helpers can be added: Tarih(2026, 3, 14) + Saat(12, 0) is noon of that day, half a day past
// midnight.
double Tarih(int Y, int M, int D) { return EncodeDate(Y, M, D); }
double Saat(int H, int N, int S = 0, int Z = 0) { return EncodeTime(H, N, S, Z); }

// Writes the rows of a hotel: rooms, stays, guests and guest lines, committed.
class TOtelVerisi {
public:
  using TCalistir = std::function<void(const QString &, const QVariantList &)>;
  // The callable receives an SQL text with its parameter list. It keeps this class free of any
  // connection of its own, so the rows are written wherever the fixture's callable runs its
  // statements.
  explicit TOtelVerisi(TCalistir A) : FCalistir(std::move(A)) {}

  // Beds: one letter per bed 1..10: 'T' single, 'C' double, 'X' another kind, '-' none.
  void Oda(qint64 Kod, const QString &No, int Kat, const QString &Yataklar, int TDurum = 0, int Arizali = 0,
           const QString &Tip = QStringLiteral("STANDART"), int BlokeAktif = 0) {
    // Column names and values grow side by side in two lists, and position N of one must belong to
    // position N of the other. A column added here needs its value in the same place below.
    QStringList Kolonlar{QStringLiteral("ODABLKODU"), QStringLiteral("ODANO"), QStringLiteral("KAT"),
                         QStringLiteral("TDURUM"), QStringLiteral("ARIZALI"), QStringLiteral("ODA_TIP"),
                         QStringLiteral("TELEFON"), QStringLiteral("BLOKEAKTIF")};
    // The telephone is derived from the room number by putting a 2 in front, so room "305" gets
    // "2305". A test that checks the telephone relies on this.
    QVariantList Degerler{Kod, No, Kat, TDurum, Arizali, Tip, QStringLiteral("2") + No, BlokeAktif};
    // Bed numbers start at 1 while string positions start at 0. The text may be at most ten
    // letters long, since the bed columns are named by number and the eleventh would name a bed
    // outside 1 to 10.
    for (int N = 1; N <= Yataklar.size(); ++N) {
      const QChar C = Yataklar.at(N - 1);
      if (C == QLatin1Char('-'))
        continue;
      // A '-' skips both columns, so an undefined bed is left to the table's defaults instead of
      // being written. "TT-T" writes the columns of beds 1, 2 and 4 only.
      Kolonlar << QStringLiteral("YTIP%1").arg(N) << QStringLiteral("YCESIT%1").arg(N);
      // YCESIT gets 0 for a single and 1 for a double bed. Every other letter gives 5, which
      // stands for a kind that is neither, so its state text names no kind.
      Degerler << QStringLiteral("1") << (C == QLatin1Char('T') ? 0 : C == QLatin1Char('C') ? 1 : 5);
    }
    // One placeholder is made per collected column, after the beds have been added, because the
    // number of columns depends on the bed text. With two defined beds there are 8 + 2 * 2 = 12.
    QStringList Yer;
    for (int I = 0; I < Kolonlar.size(); ++I)
      Yer << QStringLiteral("?");
    FCalistir(QStringLiteral("INSERT INTO ODA_KAYIT (%1) VALUES (%2)").arg(Kolonlar.join(','), Yer.join(',')),
              Degerler);
  }
  void Konaklama(qint64 Kod, double GelisT, double GelisS, double GidisT, double GidisS) {
    // Date and time go to separate columns, so each value is cut to the part its column keeps. The
    // parameters alternate date and time for the arrival and then for the departure.
    FCalistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, "
                             "GIDIS_SAAT) VALUES (?, ?, ?, ?, ?)"),
              {Kod, DateTimeToQDate(GelisT), DateTimeToQTime(GelisS), DateTimeToQDate(GidisT),
               DateTimeToQTime(GidisS)});
  }
  void Misafir(qint64 Kod, const QString &Adi, const QString &Soyadi) {
    FCalistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (?, ?, ?)"), {Kod, Adi, Soyadi});
  }
  // A guest line; Yatak as stored in YATAKTIP (a null QVariant for none).
  void Satir(qint64 Kod, qint64 Rez, qint64 Musteri, qint64 Oda, const QVariant &Yatak, int Durum, int Bloke = 0,
             int OdaSahibi = 0) {
    // The columns are not in the order of the arguments: ODASAHIBI comes before BLOKE, and DURUM
    // is last. The tests use DURUM 0 for checked in, 1 for checked out, 2 for reserved and 3 for
    // cancelled.
    FCalistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, "
                             "BLODAKODU, YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {Kod, Rez, Musteri, Oda, Yatak, OdaSahibi, Bloke, Durum});
  }

private:
  TCalistir FCalistir;
};

// The memory dataset of list rows (with every optional field) or of bed columns.
std::unique_ptr<TDkMemoryData> ListeTablosu() {
  auto T = std::make_unique<TDkMemoryData>();
  auto &D = T->FieldDefs();
  D.Add(QStringLiteral("KAT"), ftInteger);
  // ODANO carries the numeric key of the room, not its number. The visible number is in ODANOSTR,
  // so lookups by room in these tests go through ODANO with a key.
  D.Add(QStringLiteral("ODANO"), ftLargeint);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 30);
  D.Add(QStringLiteral("ODA_TIP"), ftString, 50);
  D.Add(QStringLiteral("YATAKNO"), ftString, 50);
  D.Add(QStringLiteral("TDURUM_STR"), ftString, 20);
  D.Add(QStringLiteral("ARIZALI"), ftString, 20);
  D.Add(QStringLiteral("TELEFON"), ftString, 20);
  D.Add(QStringLiteral("BLRZKODU"), ftLargeint);
  D.Add(QStringLiteral("GELTARIH"), ftString, 20);
  D.Add(QStringLiteral("GELSAAT"), ftString, 20);
  D.Add(QStringLiteral("GIDTARIH"), ftString, 20);
  D.Add(QStringLiteral("GIDSAAT"), ftString, 20);
  D.Add(QStringLiteral("MISAFIR"), ftString, 80);
  D.Add(QStringLiteral("KALAN"), ftInteger);
  D.Add(QStringLiteral("OdaBlokeAktif"), ftInteger);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  // The dataset is built from the definitions collected so far, so it has to come after the last
  // Add.
  T->CreateDataSet();
  return T;
}

std::unique_ptr<TDkMemoryData> YatakTablosu() {
  auto T = std::make_unique<TDkMemoryData>();
  auto &D = T->FieldDefs();
  D.Add(QStringLiteral("ODANO"), ftLargeint);
  D.Add(QStringLiteral("ODANOSTR"), ftString, 30);
  // A bed has two columns: Y1 takes its state text and Y1KALAN the guest name, in spite of the
  // ending. The plain KALAN further down is the count of guest lines of the whole room.
  for (int N = 1; N <= 10; ++N) {
    D.Add(QStringLiteral("Y%1").arg(N), ftString, 30);
    D.Add(QStringLiteral("Y%1KALAN").arg(N), ftString, 80);
  }
  D.Add(QStringLiteral("KALAN"), ftInteger);
  D.Add(QStringLiteral("KAT"), ftInteger);
  D.Add(QStringLiteral("TELEFON"), ftString, 20);
  D.Add(QStringLiteral("ARIZALI"), ftString, 20);
  D.Add(QStringLiteral("TDURUM_STR"), ftString, 20);
  D.Add(QStringLiteral("ODA_TIP"), ftString, 50);
  D.Add(QStringLiteral("OdaBlokeAktif"), ftInteger);
  D.Add(QStringLiteral("Blokeli"), ftBoolean);
  T->CreateDataSet();
  return T;
}

// The row of a room (by its key) as field name = text.
QMap<QString, QString> OdaSatiri(TDataSet *Ds, qint64 Oda) {
  // A room that is not in the dataset gives an empty map, and a lookup in it reads as empty text
  // or 0. Where a room has several list rows, only the one on which Locate stops is returned.
  QMap<QString, QString> M;
  if (!Ds->Locate(QStringLiteral("ODANO"), qlonglong(Oda)))
    return M;
  for (TField *F : Ds->Fields())
    M[F->FieldName()] = F->AsString();
  return M;
}

// The numbers keep the order of the engine's own list, so a comparison with an expected list
// checks the sorting of the rooms as well as their selection.
QStringList OdaNumaralari(const TOdalarDurum &E) {
  QStringList L;
  for (POdalar P : E.Odalar())
    L << P->OdaNo;
  return L;
}

// Gives each test a database prepared by the base class and a writer for hotel rows. The writer
// calls back into the fixture, which sets the order of set up and tear down below.
class OdaDurum : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    // The base is set up first because the lambda runs its statements through the fixture's
    // Calistir. It captures this, so the writer must not outlive the fixture.
    Veri = std::make_unique<TOtelVerisi>([this](const QString &S, const QVariantList &P) { Calistir(S, P); });
  }
  void TearDown() override {
    // The writer goes before the base is torn down, so nothing is left that could still call into
    // it.
    Veri.reset();
    TVeriModuluTesti::TearDown();
  }
  // The window of the window modes.
  static void Pencere(TOdalarDurum &E, double GelisT, double GelisS, double GidisT, double GidisS) {
    // The engine keeps dates and times as four separate properties and joins them itself. The
    // tests set all four before the load that is to use them; a date may carry a time of its own,
    // as the departure test below does on purpose.
    E.SetGelisTarihi(GelisT);
    E.SetGelisSaat(GelisS);
    E.SetGidisTarihi(GidisT);
    E.SetGidisSaat(GidisS);
  }
  std::unique_ptr<TOtelVerisi> Veri;
};

// ---------------------------------------------------------------------------------------
// Defaults and the joining of dates and times

TEST_F(OdaDurum, StartsInTheNormalModeWithTodaysWindowAndTheChartColours) {
  // Taken before the engine exists, so the arrival time the constructor reads from the clock
  // cannot be earlier than this.
  const double Once = Now();
  TOdalarDurum E;
  EXPECT_EQ(E.ListeTuru(), lstNormal);
  EXPECT_EQ(E.GelisTarihi(), Date());
  EXPECT_EQ(E.GidisTarihi(), Date());
  // The tolerance of 1e-6 day is about 0.09 seconds and absorbs rounding between the two ways of
  // getting the time of day. The upper bound of 1.0 on the next line shows that the value is a
  // pure time without a date part.
  EXPECT_GE(E.GelisSaat() + 1e-6, TimeOf(Once));
  EXPECT_LT(E.GelisSaat(), 1.0);
  EXPECT_EQ(E.GidisSaat(), E.GelisSaat());
  EXPECT_EQ(E.DoluCizelgeRenk(), 0xFF8080u);
  EXPECT_EQ(E.BosCizelgeRenk(), 0xFFFFFFu);
  // 32896 is 0x008080 in the hexadecimal form used for the other two colours.
  EXPECT_EQ(E.YatakYokCizelgeRenk(), 32896u);
  ASSERT_NE(E.GruplarListesi, nullptr);
  ASSERT_NE(E.QMisafirListesi, nullptr);
  // The guest query must be bound to the data module's connection and transaction right after
  // construction, as GetMisafirler is used later without any further setup by its callers.
  EXPECT_EQ(E.QMisafirListesi->Connection(), DM->Ana_DB);
  EXPECT_EQ(E.QMisafirListesi->Transaction(), DM->Ana_TR);
}

TEST_F(OdaDurum, TarihVeSaatBirlesir) {
  // In the second row 23:59 is dropped from the date and the year 2030 from the time, which leaves
  // 1 May 2024 at 08:30:15.250. In the last row a time of 0 gives midnight, so the date comes back
  // unchanged.
  struct {
    double Tarih, Saat, Beklenen;
  } const Durumlar[] = {
      {Tarih(2024, 5, 1), Saat(14, 0), Tarih(2024, 5, 1) + Saat(14, 0)},
      // the date's own time and the time's own date are dropped; milliseconds stay
      {Tarih(2024, 5, 1) + Saat(23, 59), Tarih(2030, 1, 1) + Saat(8, 30, 15, 250),
       Tarih(2024, 5, 1) + Saat(8, 30, 15, 250)},
      {Tarih(2026, 3, 14), 0, Tarih(2026, 3, 14)},
  };
  for (const auto &D : Durumlar) {
    double K = 0, B = 0;
    // The same pair is passed for arrival and departure, so one expected value checks both
    // outputs.
    TD_Genel::SetTarihveSaattenTarihliSaat(D.Tarih, D.Saat, D.Tarih, D.Saat, K, B);
    // Comparing whole milliseconds avoids false failures from the last bits of the floating-point
    // sums, yet would still notice a lost fraction such as the 250 ms above.
    EXPECT_EQ(DateTimeToMilliseconds(K), DateTimeToMilliseconds(D.Beklenen)) << DateTimeToStr(D.Beklenen).toStdString();
    EXPECT_EQ(DateTimeToMilliseconds(B), DateTimeToMilliseconds(D.Beklenen));
  }
}

// ---------------------------------------------------------------------------------------
// Bed states

TEST_F(OdaDurum, BedStatesInListRowsAndBedColumns) {
  // every stay covers the window 14.03 10:00 - 15.03 10:00
  Veri->Konaklama(1, Tarih(2026, 3, 13), Saat(14, 0), Tarih(2026, 3, 16), Saat(12, 0));
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Misafir(2, QStringLiteral("Ayşe"), QStringLiteral("Çınar"));
  // One guest line of the room under test. The bed is a QVariant because a null bed and bed 0 are
  // separate cases.
  struct TSatir {
    QVariant Yatak;
    int Durum;
    qint64 Musteri;
  };
  // One room with its lines and the results of both kinds of load. Kalan counts the guest lines of
  // the room whether or not they fit a bed, so the case with bed 11 expects 1 there although no
  // bed shows a guest.
  struct TDurum {
    const char *Ad;
    QString Yataklar;
    QList<TSatir> Satirlar;
    QStringList Liste; // the room's list rows: YATAKNO | what follows the room number | MISAFIR
    int Kalan;
    QString Y1, Y2;   // bed columns
    QString Y1Kalan;  // name in bed 1
  };
  // An empty room has a single row whose YATAKNO holds this marker, while the suffix after the
  // room number and the guest name are empty, hence the two bars at the end.
  const QString Bos = QStringLiteral(" » Boş « ||");
  // Spaces in the state texts count. A double bed with one guest reads "1 Dolu Çift", with two
  // "Dolu Çift", and an occupied single " Dolu Tek" with a leading space. When two lines share a
  // bed, Y1KALAN keeps the name of the line placed last, while the list shows both names in
  // separate rows.
  const QList<TDurum> Durumlar = {
      {"double bed, one checked in", "C", {{1, 0, 1}}, {"1 Dolu Çift| » Y-1 « |Ali Veli"}, 1, "1 Dolu Çift", "Yok",
       "Ali Veli"},
      // every guest of a bed has a row of its own, with the bed's state
      {"double bed, two checked in", "C", {{1, 0, 1}, {1, 0, 2}},
       {"Dolu Çift| » Y-1 « |Ali Veli", "Dolu Çift| » Y-1 « |Ayşe Çınar"}, 2, "Dolu Çift", "Yok", "Ayşe Çınar"},
      {"single bed, one checked in", "TT", {{1, 0, 1}}, {" Dolu Tek| » Y-1 « |Ali Veli"}, 1, " Dolu Tek", "Boş Tek",
       "Ali Veli"},
      {"single bed reserved", "T", {{1, 2, 2}}, {"Rezerve Tek| » Y-1 « |Ayşe Çınar"}, 1, "Rezerve Tek", "Yok",
       "Ayşe Çınar"},
      // the line placed last gives the bed's state, the count keeps both
      {"double bed, reserved then checked in", "C", {{1, 2, 1}, {1, 0, 2}},
       {"Dolu Çift| » Y-1 « |Ali Veli", "Dolu Çift| » Y-1 « |Ayşe Çınar"}, 2, "Dolu Çift", "Yok", "Ayşe Çınar"},
      {"every line with a bed has its row", "TC", {{1, 0, 1}, {2, 2, 2}},
       {" Dolu Tek| » Y-1 « |Ali Veli", "Rezerve Çift| » Y-2 « |Ayşe Çınar"}, 2, " Dolu Tek", "Rezerve Çift",
       "Ali Veli"},
      {"no lines", "T-", {}, {Bos}, 0, "Boş Tek", "Yok", "-"},
      {"bed of another kind", "X", {{1, 0, 1}}, {" Dolu | » Y-1 « |Ali Veli"}, 1, " Dolu ", "Yok", "Ali Veli"},
      // no bed number: counted in bed 1, no row text
      {"bed 0", "T", {{0, 0, 1}}, {Bos}, 1, " Dolu Tek", "Yok", "Ali Veli"},
      {"bed null", "T", {{QVariant(), 0, 1}}, {Bos}, 1, " Dolu Tek", "Yok", "Ali Veli"},
      // a line in a bed that no room has: counted for the room, in no bed
      {"bed 11", "T", {{11, 0, 1}}, {Bos}, 1, "Boş Tek", "Yok", "-"},
      // a line in a bed the room does not define still shows in the bed columns
      {"undefined bed with a line", "T", {{2, 0, 1}}, {" Dolu Yok| » Y-2 « |Ali Veli"}, 1, "Boş Tek", " Dolu", "-"},
      {"guest without a record", "T", {{1, 0, 99}}, {" Dolu Tek| » Y-1 « |KAYITLI MÜŞTERİ YOK"}, 1, " Dolu Tek",
       "Yok", "KAYITLI MÜŞTERİ YOK"},
  };
  // The line key runs on across all rooms, as it has to be unique in the table. After the loop
  // Satir - 1 is the number of lines written, 15 for this table, which is compared with the
  // engine's total further down.
  qint64 Satir = 1;
  for (int I = 0; I < Durumlar.size(); ++I) {
    // Key and visible number are the same here, 100 for the first case and 112 for the last, so a
    // row can be traced back to its case by either one.
    const qint64 Oda = 100 + I;
    Veri->Oda(Oda, QString::number(Oda), 1, Durumlar[I].Yataklar);
    for (const TSatir &S : Durumlar[I].Satirlar)
      Veri->Satir(Satir++, 1, S.Musteri, Oda, S.Yatak, S.Durum);
  }

  auto Liste = ListeTablosu();
  auto Yataklar = YatakTablosu();
  TOdalarDurum E;
  // The stay begins before this window and ends after it, so the load by window is expected to
  // find the same lines as the normal load, and one table can serve both.
  Pencere(E, Tarih(2026, 3, 14), Saat(10, 0), Tarih(2026, 3, 15), Saat(10, 0));
  E.SetMemoryDataTable(Liste.get());
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  int Satirlar = 0;
  for (const TDurum &D : Durumlar)
    Satirlar += int(D.Liste.size());
  // Rows are counted over the whole dataset because the loop below looks only at rows of known
  // rooms and would not notice extra ones. The 13 rooms give 16 rows: three rooms have two each,
  // and a room without a placed line still has one.
  EXPECT_EQ(Liste->RecordCount(), Satirlar);
  for (int I = 0; I < Durumlar.size(); ++I) {
    const TDurum &D = Durumlar[I];
    SCOPED_TRACE(D.Ad);
    QStringList Bulunan;
    // The dataset is walked to the end instead of using Locate, since a room with two placed lines
    // has two rows and their order matters too.
    for (Liste->First(); !Liste->Eof(); Liste->Next())
      if (Liste->FieldByName(QStringLiteral("ODANO"))->AsLargeInt() == 100 + I) {
        auto A = [&](const char *AName) { return Liste->FieldByName(QString::fromLatin1(AName))->AsString(); };
        // Cutting off the room number leaves only the suffix: a bed marker such as " » Y-1 « "
        // after "100", or nothing for an empty room.
        Bulunan << A("YATAKNO") + QLatin1Char('|') + A("ODANOSTR").mid(QString::number(100 + I).size()) +
                       QLatin1Char('|') + A("MISAFIR");
        EXPECT_EQ(A("KALAN").toInt(), D.Kalan);
      }
    EXPECT_EQ(Bulunan, D.Liste);
    // The cast selects the lookup by room key. The other overload takes the visible number as
    // text.
    POdalar P = E.GetOdaBilgi(qint64(100 + I));
    ASSERT_NE(P, nullptr);
    EXPECT_EQ(int(P->Musteri.size()), D.Kalan);
  }
  EXPECT_EQ(E.MusteriDiziCount(), Satir - 1);

  // The same engine is turned to another dataset and loaded again, so results of the first load
  // must not show up in the bed columns.
  E.SetMemoryDataTable(Yataklar.get());
  E.GetOdaDurumBilgi(false, false, false, lstTarihAraligiYatay);
  // The load leaves the cursor on the first record, not on the last one it wrote.
  EXPECT_EQ(Yataklar->RecNo(), 1);
  for (int I = 0; I < Durumlar.size(); ++I) {
    const TDurum &D = Durumlar[I];
    SCOPED_TRACE(D.Ad);
    const auto R = OdaSatiri(Yataklar.get(), 100 + I);
    EXPECT_EQ(R[QStringLiteral("ODANOSTR")], QString::number(100 + I));
    EXPECT_EQ(R[QStringLiteral("Y1")], D.Y1);
    EXPECT_EQ(R[QStringLiteral("Y2")], D.Y2);
    // No case defines or uses a bed above 2 except the line in bed 11, which belongs to no column,
    // so bed 3 has to read as undefined in all rooms.
    EXPECT_EQ(R[QStringLiteral("Y3")], QStringLiteral("Yok"));
    EXPECT_EQ(R[QStringLiteral("Y1KALAN")], D.Y1Kalan);
    EXPECT_EQ(R[QStringLiteral("KALAN")].toInt(), D.Kalan);
  }
}

TEST_F(OdaDurum, ListRowsCarryTheRoomAndTheLastLinesStay) {
  // The two 1s after the beds make the room dirty and faulty, and the last one blocks it. Values
  // that differ from the helper's defaults show that the fields are really copied.
  Veri->Oda(7, QStringLiteral("305"), 3, QStringLiteral("TT"), 1, 1, QStringLiteral("SUIT"), 1);
  Veri->Konaklama(40, Tarih(2026, 3, 13), Saat(14, 5, 9), Tarih(2026, 3, 16), Saat(11, 30));
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  // The line reserves bed 2, not bed 1, and sets BLOKE with its last argument. Bed 1 thus stays
  // without a guest and must keep the dash checked below.
  Veri->Satir(1, 40, 1, 7, 2, 2, 1);
  auto Liste = ListeTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Liste.get());
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  const auto R = OdaSatiri(Liste.get(), 7);
  EXPECT_EQ(R[QStringLiteral("KAT")], QStringLiteral("3"));
  EXPECT_EQ(R[QStringLiteral("ODA_TIP")], QStringLiteral("SUIT"));
  EXPECT_EQ(R[QStringLiteral("TELEFON")], QStringLiteral("2305"));
  EXPECT_EQ(R[QStringLiteral("ARIZALI")], QStringLiteral("Arızalı"));
  EXPECT_EQ(R[QStringLiteral("TDURUM_STR")], QStringLiteral("Kirli"));
  EXPECT_EQ(R[QStringLiteral("OdaBlokeAktif")], QStringLiteral("1"));
  EXPECT_EQ(R[QStringLiteral("Blokeli")].toLower(), QStringLiteral("true"));
  EXPECT_EQ(R[QStringLiteral("BLRZKODU")], QStringLiteral("40"));
  EXPECT_EQ(R[QStringLiteral("GELTARIH")], DateToStr(Tarih(2026, 3, 13)));
  EXPECT_EQ(R[QStringLiteral("GELSAAT")], TimeToStr(Saat(14, 5, 9)));
  EXPECT_EQ(R[QStringLiteral("GIDTARIH")], DateToStr(Tarih(2026, 3, 16)));
  EXPECT_EQ(R[QStringLiteral("GIDSAAT")], TimeToStr(Saat(11, 30)));
  POdalar P = E.GetOdaBilgi(QStringLiteral("305"));
  ASSERT_NE(P, nullptr);
  // Lookup by number and by key must return the same record, not two copies with equal content.
  EXPECT_EQ(P, E.GetOdaBilgi(qint64(7)));
  EXPECT_FALSE(P->Temiz);
  EXPECT_TRUE(P->Arizali);
  EXPECT_TRUE(P->OdaBlokeli);
  EXPECT_EQ(P->Musteri.at(0).Bloke, 1);
  // The bed arrays are indexed by bed number, so index 2 is bed 2 and index 0 is no bed.
  EXPECT_EQ(P->Yatak.Musteri[2], QStringLiteral("Ali Veli"));
  EXPECT_EQ(P->Yatak.Musteri[1], QStringLiteral("-"));
  // "30" is the beginning of "305". A lookup has to match the whole number and give null
  // otherwise, as it does for an unknown key.
  EXPECT_EQ(E.GetOdaBilgi(QStringLiteral("30")), nullptr);
  EXPECT_EQ(E.GetOdaBilgi(qint64(8)), nullptr);
}

TEST_F(OdaDurum, ABedsLinesArePlacedByArrivalInTheWindowAndByBedOtherwise) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("C"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"));
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Misafir(2, QStringLiteral("Ayşe"), QStringLiteral("Çınar"));
  Veri->Konaklama(1, Tarih(2026, 3, 14), Saat(14, 0), Tarih(2026, 3, 16), Saat(12, 0));
  Veri->Konaklama(2, Tarih(2026, 3, 12), Saat(14, 0), Tarih(2026, 3, 15), Saat(12, 0));
  // room 101: the later key arrives first
  Veri->Satir(1, 1, 1, 1, 1, 2);
  Veri->Satir(2, 2, 2, 1, 1, 0);
  // room 102: a line without a bed comes before the bed's own line
  Veri->Satir(4, 2, 2, 2, 1, 0);
  // This line has the lower key but is written second, and its missing bed is counted as bed 1.
  // The line that really names bed 1 must still be placed after it, so Ayşe is the name expected
  // in both modes.
  Veri->Satir(3, 2, 1, 2, QVariant(), 0);
  struct {
    TListelemeTuru Tur;
    const char *Oda101, *Isim101, *Isim102;
  } const Durumlar[] = {
      {lstNormal, "Dolu Çift", "Ayşe Çınar", "Ayşe Çınar"},
      {lstTarihAraligiDusey, "Rezerve Çift", "Ali Veli", "Ayşe Çınar"},
  };
  auto Liste = ListeTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Liste.get());
  // The window from the 13th to the 17th overlaps both stays, so the difference between the two
  // modes comes from the order of the lines and not from their selection.
  Pencere(E, Tarih(2026, 3, 13), Saat(0, 0), Tarih(2026, 3, 17), Saat(0, 0));
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tur);
    E.GetOdaDurumBilgi(false, false, false, D.Tur);
    EXPECT_EQ(OdaSatiri(Liste.get(), 1)[QStringLiteral("YATAKNO")], QString::fromUtf8(D.Oda101));
    EXPECT_EQ(E.GetOdaBilgi(qint64(1))->Yatak.Musteri[1], QString::fromUtf8(D.Isim101));
    // Both lines count as sleepers of the bed in either order; only the state and the name depend
    // on which one is placed last.
    EXPECT_EQ(E.GetOdaBilgi(qint64(1))->Yatak.KacKisiYatiyor[1], 2);
    EXPECT_EQ(E.GetOdaBilgi(qint64(2))->Yatak.Musteri[1], QString::fromUtf8(D.Isim102));
  }
}

TEST_F(OdaDurum, ACheckedOutLineKeepsItsBedUntilItsDepartureSecond) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"));
  Veri->Konaklama(1, Tarih(2026, 3, 14), Saat(8, 0), Tarih(2026, 3, 14), Saat(12, 0));
  // stored with half a second: the departure instant is read to the second
  Veri->Konaklama(2, Tarih(2026, 3, 14), Saat(8, 0), Tarih(2026, 3, 14), Saat(12, 0, 0, 500));
  Veri->Satir(1, 1, 0, 1, 1, 1);
  Veri->Satir(2, 2, 0, 2, 1, 1);
  // The value under test is the time carried by the arrival date itself. At 11:59:59 the
  // checked-out line still holds its bed; at 12:00:00, the second of its departure, the bed is
  // free. The half second stored for room 102 must not extend this.
  struct {
    double GelisTarihi;
    const char *Oda101, *Oda102;
  } const Durumlar[] = {
      {Tarih(2026, 3, 14) + Saat(12, 0), "Boş Tek", "Boş Tek"},
      {Tarih(2026, 3, 14) + Saat(11, 59, 59), " Dolu Tek", " Dolu Tek"},
      {Tarih(2026, 3, 14) + Saat(12, 0, 1), "Boş Tek", "Boş Tek"},
  };
  auto Liste = ListeTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Liste.get());
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(DateTimeToStr(D.GelisTarihi).toStdString());
    // The separate times stay at 10:00 and 11:00. Joining drops the time inside the date, so the
    // window lies within both stays in all three rows and the lines are loaded each time; only the
    // comparison with the departure changes.
    Pencere(E, D.GelisTarihi, Saat(10, 0), Tarih(2026, 3, 14), Saat(11, 0));
    E.GetOdaDurumBilgi(false, false, false, lstTarihAraligiDusey);
    EXPECT_EQ(OdaSatiri(Liste.get(), 1)[QStringLiteral("YATAKNO")], QString::fromUtf8(D.Oda101));
    EXPECT_EQ(OdaSatiri(Liste.get(), 2)[QStringLiteral("YATAKNO")], QString::fromUtf8(D.Oda102));
  }
}

// ---------------------------------------------------------------------------------------
// The window

TEST_F(OdaDurum, TheWindowIsHalfOpenOnDatePlusTime) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Konaklama(1, Tarih(2026, 3, 14), Saat(12, 0), Tarih(2026, 3, 14), Saat(20, 0));
  Veri->Satir(1, 1, 1, 1, 1, 2);
  const double G = Tarih(2026, 3, 14);
  // The stay runs from 12:00 to 20:00. A departure exactly at the window start does not count,
  // while an arrival exactly at the window end does. A window from 10:00 that ends at 20:00:00
  // finds nothing, and one second more, 20:00:01, finds the stay.
  struct {
    const char *Ad;
    double S, E;
    bool Bulunur;
  } const Durumlar[] = {
      {"window 10:00-20:00 holds neither end nor the whole stay", Saat(10, 0), Saat(20, 0), false},
      {"window 10:00-20:01 holds the stay", Saat(10, 0), Saat(20, 0, 1), true},
      {"stay ends at the window start", Saat(20, 0), Saat(22, 0), false},
      {"stay begins at the window end", Saat(8, 0), Saat(12, 0), true},
      {"window inside the stay", Saat(13, 0), Saat(14, 0), true},
      {"window holds the start", Saat(11, 0), Saat(13, 0), true},
      {"window before the stay", Saat(8, 0), Saat(11, 59, 59), false},
  };
  auto Liste = ListeTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Liste.get());
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // Both ends use the same day, so the rows differ only in the time of day. A comparison of
    // dates alone would give one answer for all of them.
    Pencere(E, G, D.S, G, D.E);
    E.GetOdaDurumBilgi(false, false, false, lstTarihAraligiDusey);
    EXPECT_EQ(E.ListeTuru(), lstTarihAraligiDusey);
    EXPECT_EQ(OdaSatiri(Liste.get(), 1)[QStringLiteral("KALAN")].toInt(), D.Bulunur ? 1 : 0);
    // GetMisafirler takes each end as one joined value, unlike the four properties of the engine.
    // It is asked for the same window so that the room load and the guest query are held to the
    // same limits.
    E.GetMisafirler(G + D.S, G + D.E);
    // RecordCount is only meaningful on an open query, so the check stops here if the call left it
    // closed.
    ASSERT_TRUE(E.QMisafirListesi->Active());
    EXPECT_EQ(E.QMisafirListesi->RecordCount(), D.Bulunur ? 1 : 0);
  }
}

TEST_F(OdaDurum, GuestsOfAWindowCarryRoomBedNameAndDays) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("TT"));
  Veri->Oda(2, QStringLiteral("099"), 1, QStringLiteral("T"));
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Misafir(2, QStringLiteral("Ayşe"), QStringLiteral("Çınar"));
  // The number of days is the difference of the two dates without the times: 12 to 15 March gives
  // 3, although the guest leaves an hour before the third full day is over. The stay below gives
  // 1.
  Veri->Konaklama(1, Tarih(2026, 3, 12), Saat(12, 0), Tarih(2026, 3, 15), Saat(11, 0));
  Veri->Konaklama(2, Tarih(2026, 3, 13), Saat(12, 0), Tarih(2026, 3, 14), Saat(11, 0));
  Veri->Satir(1, 1, 1, 1, 2, 0);
  // A checked-out line is still a guest of the window, and its null bed must come out as bed 1
  // ahead of bed 2.
  Veri->Satir(2, 1, 2, 1, QVariant(), 1);
  Veri->Satir(3, 2, 2, 2, 1, 2);
  Veri->Satir(4, 2, 1, 2, 1, 3); // cancelled: not a guest
  TOdalarDurum E;
  // No rooms are loaded beforehand: the guest query works without GetOdaDurumBilgi. The two hours
  // lie inside both stays.
  E.GetMisafirler(Tarih(2026, 3, 13) + Saat(18, 0), Tarih(2026, 3, 13) + Saat(20, 0));
  TDkAdQuery *Q = E.QMisafirListesi;
  ASSERT_EQ(Q->RecordCount(), 3);
  QStringList Satirlar;
  for (Q->First(); !Q->Eof(); Q->Next())
    Satirlar << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(Q->FieldByName(QStringLiteral("ODANO"))->AsString(),
                         Q->FieldByName(QStringLiteral("YATAKNO"))->AsString(),
                         Q->FieldByName(QStringLiteral("ADISOYADI"))->AsString(),
                         Q->FieldByName(QStringLiteral("DURUM"))->AsString(),
                         Q->FieldByName(QStringLiteral("GUN_SAYISI"))->AsString(),
                         Q->FieldByName(QStringLiteral("BLRZKODU"))->AsString());
  // by arrival date, then room number, then bed (the null bed first, read as 1)
  EXPECT_EQ(Satirlar, (QStringList{QStringLiteral("101 1 Ayşe Çınar 1 3 1"), QStringLiteral("101 2 Ali Veli 0 3 1"),
                                   QStringLiteral("099 1 Ayşe Çınar 2 1 2")}));
}

// ---------------------------------------------------------------------------------------
// Room selection

TEST_F(OdaDurum, ModesAndFiltersSelectTheirRooms) {
  // The five rooms cover the combinations needed: 101 and 302 are clean and in order, 102 is
  // dirty, 201 is faulty and 301 is both.
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"), 0, 0, QStringLiteral("STANDART"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"), 1, 0, QStringLiteral("SUIT"));
  Veri->Oda(3, QStringLiteral("201"), 2, QStringLiteral("T"), 0, 1, QStringLiteral("STANDART"));
  Veri->Oda(4, QStringLiteral("301"), 3, QStringLiteral("T"), 1, 1, QStringLiteral("O'KING"));
  Veri->Oda(5, QStringLiteral("302"), 3, QStringLiteral("T"), 0, 0, QStringLiteral("SUIT"));
  Veri->Konaklama(1, Tarih(2026, 3, 13), Saat(14, 0), Tarih(2026, 3, 16), Saat(12, 0));
  Veri->Satir(1, 1, 0, 1, 1, 0);  // 101 checked in
  Veri->Satir(2, 1, 0, 2, 1, 2);  // 102 reserved
  Veri->Satir(3, 1, 0, 3, 1, 1);  // 201 checked out
  Veri->Satir(4, 1, 0, 4, 1, 3);  // 301 cancelled
  // GrafikEasy takes the mode, room number, room type, first and last floor, then the dirty and
  // the faulty filter. In the last two, 0 and 1 select by value, while -1, 2 and 5 are expected to
  // filter nothing. Floors are given with blanks around them on purpose. The empty mode includes
  // 201 and 301, since checked-out and cancelled lines do not occupy a room.
  struct {
    const char *Ad;
    std::function<void(TOdalarDurum &)> Yukle;
    QStringList Odalar;
  } const Durumlar[] = {
      {"all", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, false, false, lstNormal); },
       {"101", "102", "201", "301", "302"}},
      {"occupied", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, false, false, lstDoluOdalar); }, {"101"}},
      {"reserved", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, false, false, lstRezerveliOdalar); }, {"102"}},
      {"empty", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, false, false, lstBosOdalar); },
       {"201", "301", "302"}},
      {"hide dirty", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, true, false, lstNormal); },
       {"101", "201", "302"}},
      {"hide faulty", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(false, false, true, lstNormal); },
       {"101", "102", "302"}},
      {"hide both", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(true, true, true, lstNormal); }, {"101", "302"}},
      {"blocked switch alone", [](TOdalarDurum &E) { E.GetOdaDurumBilgi(true, false, false, lstNormal); },
       {"101", "102", "201", "301", "302"}},
      {"filter by number",
       [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, QStringLiteral("201"), {}, {}, {}, -1, -1); }, {"201"}},
      {"filter by a type with a quote",
       [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, {}, QStringLiteral("O'KING"), {}, {}, -1, -1); }, {"301"}},
      {"filter by floors", [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, {}, {}, QStringLiteral(" 2"),
                                                             QStringLiteral("3 "), -1, -1); },
       {"201", "301", "302"}},
      {"filter dirty", [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, {}, {}, {}, {}, 1, 5); }, {"102", "301"}},
      {"filter faulty and clean", [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, {}, {}, {}, {}, 0, 1); },
       {"201"}},
      {"blank filters select all",
       [](TOdalarDurum &E) { E.GrafikEasy(lstFilitreli, QStringLiteral("  "), {}, {}, {}, 2, -1); },
       {"101", "102", "201", "301", "302"}},
      // the filter arguments belong to the filtered mode only
      {"filter ignored in another mode",
       [](TOdalarDurum &E) { E.GrafikEasy(lstNormal, QStringLiteral("201"), {}, {}, {}, 1, 1); },
       {"101", "102", "201", "301", "302"}},
      {"room type in every mode",
       [](TOdalarDurum &E) {
         // The room type is a property of the engine and not an argument of the load, so it has to
         // be set first.
         E.SetOdaTipi(QStringLiteral("SUIT"));
         E.GetOdaDurumBilgi(false, false, false, lstNormal);
       },
       {"102", "302"}},
      {"room type with the window",
       [](TOdalarDurum &E) {
         // No window is set, so the one from the constructor applies. The rooms are listed whether
         // or not a stay falls into it; the window limits the lines, not the rooms.
         E.SetOdaTipi(QStringLiteral("STANDART"));
         E.GetOdaDurumBilgi(false, false, false, lstTarihAraligiYatay);
       },
       {"101", "201"}},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    // A new engine per row keeps the room type set by one loader from filtering the rows after it.
    TOdalarDurum E;
    D.Yukle(E);
    EXPECT_EQ(OdaNumaralari(E), D.Odalar);
  }
}

TEST_F(OdaDurum, WithoutLinesTheEmptyModeListsEveryRoomAndTheOthersNone) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"));
  auto Liste = ListeTablosu();
  TOdalarDurum E;
  E.SetMemoryDataTable(Liste.get());
  E.GetOdaDurumBilgi(false, false, false, lstBosOdalar);
  EXPECT_EQ(OdaNumaralari(E), (QStringList{"101", "102"}));
  EXPECT_EQ(Liste->RecordCount(), 2);
  // The engine and its dataset are reused after a load that left two rows, so a count of 0 also
  // shows that a load clears the old rows even when it has no room to write.
  for (TListelemeTuru T : {lstDoluOdalar, lstRezerveliOdalar}) {
    E.GetOdaDurumBilgi(false, false, false, T);
    EXPECT_TRUE(E.Odalar().isEmpty());
    EXPECT_EQ(Liste->RecordCount(), 0);
  }
}

TEST_F(OdaDurum, StateModesHoldInAHotelOfMoreThan1500OccupiedRooms) {
  // rooms 1..1600 each with a checked-in line, 1601..1610 reserved, 1611..1620 empty
  Calistir(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1620) DO BEGIN "
      "INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT, YTIP1, YCESIT1) VALUES (:I, LPAD(:I, 4, '0'), 1, '1', 0); "
      "IF (I <= 1610) THEN INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLODAKODU, YATAKTIP, DURUM) "
      "VALUES (:I, :I, 1, IIF(:I <= 1600, 0, 2)); I = I + 1; END END"));
  // Older Firebird servers refuse an IN list of more than 1500 literal values, and 1600 occupied
  // rooms exceed that. The counts add up to the 1620 rooms. Numbers are padded to four digits so
  // that their text order equals their numeric order and the first room can be predicted.
  struct {
    TListelemeTuru Tur;
    int Sayi;
    const char *Ilk;
  } const Durumlar[] = {{lstDoluOdalar, 1600, "0001"}, {lstRezerveliOdalar, 10, "1601"}, {lstBosOdalar, 10, "1611"}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tur);
    TOdalarDurum E;
    E.GetOdaDurumBilgi(false, false, false, D.Tur);
    // This has to stop the test on a wrong size, because first() on an empty list is not allowed.
    ASSERT_EQ(E.Odalar().size(), D.Sayi);
    EXPECT_EQ(E.Odalar().first()->OdaNo, QString::fromLatin1(D.Ilk));
  }
  TOdalarDurum E;
  // 1599 commas separate 1600 keys, so the list itself is not cut off at the limit.
  EXPECT_EQ(E.OdaKodListesi(1).count(QLatin1Char(',')), 1599);
}

TEST_F(OdaDurum, RoomKeyListsByKind) {
  Veri->Satir(1, 1, 0, 11, 1, 0, 1);
  Veri->Satir(2, 1, 0, 12, 1, 1, 0);
  Veri->Satir(3, 1, 0, 13, 1, 2, 1);
  Veri->Satir(4, 1, 0, 14, 1, 3, 1);
  Veri->Satir(5, 1, 0, 11, 1, 0, 0); // a second line of room 11
  Veri->Satir(6, 1, 0, 0, 1, 0, 0);
  Calistir(QStringLiteral("UPDATE REZERVASYON_MUSTERI SET BLODAKODU = NULL WHERE BLKODU = 6"));
  // The order of the keys is not part of the expectation, so both sides are compared sorted.
  // Sorting as text is enough while all keys have two digits.
  const auto Sirala = [](const QString &L) {
    QStringList P = L.split(',');
    std::sort(P.begin(), P.end());
    return P.join(',');
  };
  // Kind 4 joins the checked-in and reserved rooms, kind 6 the checked-out and cancelled ones.
  // Kind 8 leaves out room 14 although its cancelled line is blocked. Room 11 has two lines but
  // appears once.
  struct {
    int Tur;
    const char *Odalar;
  } const Durumlar[] = {{0, "11,12,13,14"}, {1, "11"}, {2, "12"}, {3, "13"}, {4, "11,13"}, {7, "11,13"},
                        {5, "14"},          {6, "12,14"}, {8, "11,13"}, {9, "11,12"}};
  TOdalarDurum E;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Tur);
    EXPECT_EQ(Sirala(E.OdaKodListesi(D.Tur)), QString::fromLatin1(D.Odalar));
  }
  Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI"));
  TOdalarDurum Bos;
  // With no line at all the result is "0" and not an empty text, so it can still stand inside the
  // brackets of an SQL IN list.
  EXPECT_EQ(Bos.OdaKodListesi(1), QStringLiteral("0"));
}

TEST_F(OdaDurum, AMissingFieldFailsTheLoadAfterItsCleanup) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"));
  // Only the room's key and number are defined. That is enough for the bed columns but not for
  // list rows, which also need KALAN.
  TDkMemoryData Eksik;
  Eksik.FieldDefs().Add(QStringLiteral("ODANO"), ftLargeint);
  Eksik.FieldDefs().Add(QStringLiteral("ODANOSTR"), ftString, 30);
  Eksik.CreateDataSet();
  TEasyListview View;
  TOdalarDurum E;
  E.SetMemoryDataTable(&Eksik);
  E.SetEasyListView(&View);
  try {
    E.GetOdaDurumBilgi(false, false, false, lstNormal);
    FAIL() << "the load went through without KALAN";
  } catch (const EDatabaseError &Err) {
    EXPECT_TRUE(Err.Message.contains(QStringLiteral("KALAN"))) << Err.Message.toStdString();
  }
  // The load disables the dataset's controls and puts the view into an update while it works. Both
  // must be undone when an exception leaves it, or the grid and the icon view would stay frozen.
  EXPECT_FALSE(Eksik.ControlsDisabled());
  EXPECT_FALSE(View.Updating());
  // The rooms are read before the rows are written, so the engine's own list is complete even
  // though the dataset failed.
  EXPECT_EQ(E.Odalar().size(), 2);
  // the bed columns need only the room's key and number
  E.GetOdaDurumBilgi(false, false, false, lstTarihAraligiYatay);
  // Exactly two rows and two icons show that the second load starts clean and keeps nothing of the
  // failed one.
  EXPECT_EQ(Eksik.RecordCount(), 2);
  EXPECT_EQ(View.Items()->Count(), 2);
}

// ---------------------------------------------------------------------------------------
// Icon view and tree

TEST_F(OdaDurum, IconViewGroupsRoomsByFloorInTheirFirstOrder) {
  // Keys run against the floor order and one floor is negative, so neither the order of insertion
  // nor the key order would pass as the expected one.
  Veri->Oda(1, QStringLiteral("201"), 2, QStringLiteral("T"));
  Veri->Oda(2, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Oda(3, QStringLiteral("102"), 1, QStringLiteral("T"));
  Veri->Oda(4, QStringLiteral("B1"), -1, QStringLiteral("T"));
  // The view needs a real form of a known size, as positions of headers and icons are measured
  // below.
  TForm Form;
  Form.resize(420, 300);
  auto *View = new TEasyListview(&Form);
  View->SetParent(&Form);
  View->SetAlign(alClient);
  TOdalarDurum E;
  E.SetEasyListView(View);
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  ASSERT_EQ(View->Groups()->Count(), 3);
  EXPECT_EQ(View->Groups()->Caption(0), QStringLiteral("-1. Kat"));
  EXPECT_EQ(View->Groups()->Caption(1), QStringLiteral("1. Kat"));
  EXPECT_EQ(View->Groups()->Caption(2), QStringLiteral("2. Kat"));
  ASSERT_EQ(View->Items()->Count(), 4);
  const QStringList Odalar{"B1", "101", "102", "201"};
  // The group index of each icon in the order of the list above: B1 is on floor -1 and so in group
  // 0, 101 and 102 share group 1, and 201 is in group 2.
  const int Gruplar[] = {0, 1, 1, 2};
  for (int I = 0; I < 4; ++I) {
    EXPECT_EQ(View->Items()->Caption(I), Odalar[I]);
    EXPECT_EQ(View->Items()->Group(I), Gruplar[I]);
    // An icon's data is the engine's own room record, so a handler can get from the icon to the
    // room without a lookup by caption.
    EXPECT_EQ(View->Items()->Data(I), E.Odalar().at(I));
  }
  // The list maps a floor to its group index as name and value. Floor 1 has index 1 here only
  // because floor -1 took index 0.
  EXPECT_EQ(E.GruplarListesi->Values(QStringLiteral("1")), QStringLiteral("1"));
  EXPECT_TRUE(View->Visible());
  // headers and items in group order in the view's rows
  QStringList Satirlar;
  for (int R = 0; R < View->model()->rowCount(); ++R)
    Satirlar << View->model()->index(R, 0).data().toString();
  EXPECT_EQ(Satirlar, (QStringList{"-1. Kat", "B1", "1. Kat", "101", "102", "2. Kat", "201"}));
  // Row numbers of the model include the headers and item numbers do not. Row 3 is room 101, item
  // 1; row 2 is the header "1. Kat" and belongs to no item, hence -1; item 3, room 201, is in row
  // 6.
  EXPECT_EQ(View->ItemOf(View->model()->index(3, 0)), 1);
  EXPECT_EQ(View->ItemOf(View->model()->index(2, 0)), -1);
  EXPECT_EQ(View->IndexOfItem(3).row(), 6);
  Form.Show();
  // The layout is only computed once pending events have run, so rectangles read before this would
  // not be reliable.
  Testing::Settle();
  // a header takes a line of its own
  const QRect Baslik = View->visualRect(View->model()->index(2, 0));
  const QRect Oda101 = View->visualRect(View->model()->index(3, 0));
  const QRect Oda102 = View->visualRect(View->model()->index(4, 0));
  EXPECT_GT(Oda101.top(), Baslik.bottom());
  EXPECT_EQ(Oda101.top(), Oda102.top());
  EXPECT_LT(Oda101.right(), Oda102.left());
  Testing::SaveScreenshot(Form.grab(), QStringLiteral("OdaDurumIkonGorunumu.png"));

  // a new load starts the groups afresh
  Calistir(QStringLiteral("DELETE FROM ODA_KAYIT WHERE ODABLKODU <> 3"));
  // Only room 102 is left. A group kept from the first load would show up as a second header or
  // shift the group index.
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  EXPECT_EQ(View->Groups()->Count(), 1);
  EXPECT_EQ(View->Groups()->Caption(0), QStringLiteral("1. Kat"));
  EXPECT_EQ(View->Items()->Count(), 1);
}

TEST_F(OdaDurum, RoomTreeListsEachGuestNameOnce) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("TC"), 0, 0, QStringLiteral("STANDART"));
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("T"), 1, 1, QString());
  Veri->Misafir(1, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Misafir(2, QStringLiteral("Ali"), QStringLiteral("Veli"));
  Veri->Konaklama(30, Tarih(2026, 3, 13), Saat(14, 0), Tarih(2026, 3, 16), Saat(12, 0));
  Veri->Konaklama(31, Tarih(2026, 3, 13), Saat(15, 0), Tarih(2026, 3, 17), Saat(12, 0));
  Veri->Satir(1, 30, 1, 1, 1, 0, 1, 1);
  // The line is a reservation of another stay, so if it replaced the first one the key, the times
  // and the status text below would all differ.
  Veri->Satir(2, 31, 2, 1, 2, 2, 0, 0); // same name, another guest
  TTreeView Tree;
  TOdalarDurum E;
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  E.ShowTreeViewItem(&Tree, E.GetOdaBilgi(QStringLiteral("101")));
  ASSERT_EQ(Tree.Items()->RootCount(), 1);
  TTreeNode *Kok = Tree.Items()->GetFirstNode();
  EXPECT_EQ(Kok->Text(), QStringLiteral("101"));
  EXPECT_TRUE(Kok->Bold());
  ASSERT_EQ(Kok->Count(), 2);
  TTreeNode *Misafirler = Kok->Item(0);
  EXPECT_EQ(Misafirler->Text(), QStringLiteral("Misafirler"));
  EXPECT_TRUE(Misafirler->Bold());
  // Two lines with the same name give one node, and it is the first line that stays: bed 1, stay
  // 30.
  ASSERT_EQ(Misafirler->Count(), 1);
  TTreeNode *Ali = Misafirler->Item(0);
  EXPECT_EQ(Ali->Text(), QStringLiteral("Y-1. Ali Veli"));
  EXPECT_TRUE(Ali->Bold());
  // The data must be checked before it is dereferenced in the next line. It points to a value
  // holding the key of the stay, not to the guest line.
  ASSERT_NE(Ali->Data(), nullptr);
  EXPECT_EQ(*static_cast<TBLRzvKodu>(Ali->Data()), 30);
  QStringList Ayrinti;
  for (int I = 0; I < Ali->Count(); ++I)
    Ayrinti << Ali->Item(I)->Text();
  EXPECT_EQ(Ayrinti, (QStringList{QStringLiteral("Geliş...:") + DateToStr(Tarih(2026, 3, 13)) + " - " +
                                      TimeToStr(Saat(14, 0)),
                                  QStringLiteral("Gidiş...:") + DateToStr(Tarih(2026, 3, 16)) + " - " +
                                      TimeToStr(Saat(12, 0)),
                                  QStringLiteral("Oda S...:Evet"), QStringLiteral("Bloke...:Evet"),
                                  QStringLiteral("Kayıt...:Giriş Yaptı"), QStringLiteral("BLKodu..:30")}));
  TTreeNode *OdaDurumu = Kok->Item(1);
  EXPECT_EQ(OdaDurumu->Text(), QStringLiteral("Oda Durumu"));
  EXPECT_TRUE(OdaDurumu->Bold());
  // The type line is written only for a room with a type, so the positions of the other two shift
  // by one when it is absent, as with room 102 below.
  ASSERT_EQ(OdaDurumu->Count(), 3);
  EXPECT_EQ(OdaDurumu->Item(0)->Text(), QStringLiteral("Oda Tipi : STANDART"));
  EXPECT_EQ(OdaDurumu->Item(1)->Text(), QStringLiteral("Oda Temiz"));
  EXPECT_EQ(OdaDurumu->Item(2)->Text(), QStringLiteral("Arıza Yok"));

  // the whole hotel: one root per room, the room without a type has no type line
  Tree.Items()->Clear();
  E.FillJvTreeView(&Tree);
  ASSERT_EQ(Tree.Items()->RootCount(), 2);
  TTreeNode *Oda102 = Tree.Items()->GetFirstNode()->GetNextSibling();
  EXPECT_EQ(Oda102->Text(), QStringLiteral("102"));
  // A room without guest lines keeps its guest branch, only empty, so the room state is always the
  // second child.
  EXPECT_EQ(Oda102->Item(0)->Count(), 0);
  TTreeNode *Durum102 = Oda102->Item(1);
  ASSERT_EQ(Durum102->Count(), 2);
  EXPECT_EQ(Durum102->Item(0)->Text(), QStringLiteral("Oda Kirli"));
  EXPECT_EQ(Durum102->Item(1)->Text(), QStringLiteral("Arıza Var"));
  // A null room is accepted: the old nodes go and nothing takes their place.
  E.ShowTreeViewItem(&Tree, nullptr);
  EXPECT_EQ(Tree.Items()->Count(), 0);
}

// ---------------------------------------------------------------------------------------
// Occupancy chart

TEST_F(OdaDurum, ChartPaintsOccupiedEmptyAndMissingBedsWithDepartureBars) {
  // room 101: bed 1 leaves on the 12th at 09:00, bed 2 at 15:00, bed 3 not defined, bed 4
  // empty; room 102: bed 1 leaves at 09:00 and its next guest arrives that day
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("TT-T"));
  // The helper's letters define beds 1, 2 and 4 of room 101 and bed 1 of room 102; all other beds
  // up to 10 still take their row in the chart.
  Veri->Oda(2, QStringLiteral("102"), 1, QStringLiteral("C"));
  Veri->Konaklama(1, Tarih(2026, 3, 10), Saat(14, 0), Tarih(2026, 3, 12), Saat(9, 0));
  Veri->Konaklama(2, Tarih(2026, 3, 11), Saat(14, 0), Tarih(2026, 3, 12), Saat(15, 0));
  Veri->Konaklama(3, Tarih(2026, 3, 12), Saat(14, 0), Tarih(2026, 3, 20), Saat(12, 0));
  Veri->Satir(1, 1, 0, 1, 1, 0);
  Veri->Satir(2, 2, 0, 1, 2, 0);
  Veri->Satir(3, 1, 0, 2, 1, 0);
  Veri->Satir(4, 3, 0, 2, 1, 2);
  TForm Form;
  auto *Takvim = new TImage(&Form);
  auto *Odalar = new TImage(&Form);
  auto *Yatak = new TImage(&Form);
  // The caller fixes the height of the calendar strip. The widths checked below come from the
  // drawing.
  Takvim->SetHeight(30);
  TOdalarDurum E;
  // The rooms have to be loaded before drawing, because the chart has one block of rows for each
  // room of the engine's list.
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  E.TakvimCiz(Tarih(2026, 3, 10), Tarih(2026, 3, 12), Takvim, Odalar, Yatak);

  const QImage T = Takvim->Picture().toImage();
  const QImage O = Odalar->Picture().toImage();
  const QImage Y = Yatak->Picture().toImage();
  EXPECT_EQ(T.width(), 150); // the last day's column is drawn
  EXPECT_EQ(Y.width(), 150);
  EXPECT_EQ(O.width(), 50);
  // A room takes 250 pixels, ten beds of 25 each, and 50 are added once. The rows begin at the
  // top, so the extra 50 lie below the last room.
  EXPECT_EQ(O.height(), 50 + 2 * 250);
  EXPECT_EQ(Y.height(), O.height());
  // the last day's label: white text on the header colour
  bool Yazi = false;
  // The third day's column starts at x = 100. The scan looks for any white pixel in the area of
  // its label, as the exact shape of the letters depends on the font.
  for (int X = 108; X < 150; ++X)
    for (int Yk = 10; Yk < 25; ++Yk)
      Yazi = Yazi || T.pixelColor(X, Yk) == QColor(Qt::white);
  EXPECT_TRUE(Yazi);
  EXPECT_EQ(T.pixelColor(2, 2), ColorToQColor(0x575757));
  EXPECT_EQ(O.pixelColor(1, 1), ColorToQColor(0x3E456C));
  // Row 251 already belongs to the second room, whose background differs from that of the first.
  EXPECT_EQ(O.pixelColor(1, 251), ColorToQColor(0xD7D9E8));

  const QColor Dolu = ColorToQColor(E.DoluCizelgeRenk()), Bos = ColorToQColor(E.BosCizelgeRenk()),
               Yok = ColorToQColor(E.YatakYokCizelgeRenk());
  // a pixel inside the cell of room r, bed b, day k, x pixels from the cell's left edge
  const auto Hucre = [&Y](int R, int B, int K, int X = 25) {
    // 12 is the middle of a 25 pixel row, away from the borders. Room 1, bed 1, day 2 with x = 40
    // is read at pixel (140, 262).
    return Y.pixelColor(K * 50 + X, R * 250 + (B - 1) * 25 + 12);
  };
  // On the departure day the bar is as long as the elapsed part of the day: 09:00 is 9 / 24 * 50 =
  // 18.75, so 19 pixels from 0 to 18, and 15:00 gives 31.25, so 31. If another guest arrives that
  // day, the whole cell is occupied, which is why x = 40 is filled in room 102.
  struct {
    const char *Ad;
    int Oda, Yatak, Gun, X;
    QColor Renk;
  } const Durumlar[] = {
      {"stay's first day", 0, 1, 0, 25, Dolu},
      {"bed 1 leaves at 09:00: bar of 19 pixels", 0, 1, 2, 18, Dolu},
      {"bed 1 after its bar", 0, 1, 2, 19, Bos},
      {"bed 2 before its stay", 0, 2, 0, 25, Bos},
      {"bed 2 leaves at 15:00: bar of 31 pixels", 0, 2, 2, 30, Dolu},
      {"bed 2 after its bar", 0, 2, 2, 31, Bos},
      {"bed 3 is not defined", 0, 3, 1, 25, Yok},
      {"bed 4 is empty", 0, 4, 1, 25, Bos},
      {"bed 5 is not defined", 0, 5, 0, 25, Yok},
      {"next guest arrives the departure day", 1, 1, 2, 40, Dolu},
      {"cell border", 0, 1, 0, 0, QColor(Qt::black)},
  };
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    EXPECT_EQ(Hucre(D.Oda, D.Yatak, D.Gun, D.X), D.Renk);
  }

  // the three pictures side by side as the reservation chart shows them
  QWidget Ekran;
  auto *Izgara = new QVBoxLayout(&Ekran);
  auto *Ust = new QLabel;
  Ust->setPixmap(Takvim->Picture());
  // The margin equals the width of the room picture, so the day labels stand above their columns
  // in the bed picture.
  Ust->setContentsMargins(50, 0, 0, 0);
  auto *Alt = new QHBoxLayout;
  auto *Sol = new QLabel;
  Sol->setPixmap(Odalar->Picture());
  auto *Sag = new QLabel;
  Sag->setPixmap(Yatak->Picture());
  Alt->addWidget(Sol);
  Alt->addWidget(Sag);
  Alt->setSpacing(0);
  Izgara->addWidget(Ust);
  Izgara->addLayout(Alt);
  Izgara->setSpacing(0);
  Ekran.show();
  Testing::Settle();
  Testing::SaveScreenshot(Ekran.grab(), QStringLiteral("OdaDurumCizelge.png"));
}

TEST_F(OdaDurum, ChartColoursFollowTheProperties) {
  Veri->Oda(1, QStringLiteral("101"), 1, QStringLiteral("T"));
  Veri->Konaklama(1, Tarih(2026, 3, 10), Saat(14, 0), Tarih(2026, 3, 11), Saat(9, 0));
  Veri->Satir(1, 1, 0, 1, 1, 1); // checked out: still a stay of the chart
  TImage Takvim, Odalar, Yatak;
  TOdalarDurum E;
  // The colours are set before drawing, as they are read when the pictures are painted. Three
  // different values show which property colours which cell.
  E.SetDoluCizelgeRenk(0x0000FF);
  E.SetBosCizelgeRenk(0x00FF00);
  E.SetYatakYokCizelgeRenk(0xFF0000);
  E.GetOdaDurumBilgi(false, false, false, lstNormal);
  E.TakvimCiz(Tarih(2026, 3, 9), Tarih(2026, 3, 11), &Takvim, &Odalar, &Yatak);
  const QImage Y = Yatak.Picture().toImage();
  EXPECT_EQ(Y.pixelColor(25, 12), ColorToQColor(0x00FF00)); // the 9th: empty
  EXPECT_EQ(Y.pixelColor(75, 12), ColorToQColor(0x0000FF)); // the 10th
  // the line is not loaded in this mode: the departure day is occupied whole
  EXPECT_EQ(Y.pixelColor(145, 12), ColorToQColor(0x0000FF));
  // y = 37 is the middle of the second row, 25 + 12.
  EXPECT_EQ(Y.pixelColor(75, 37), ColorToQColor(0xFF0000)); // bed 2 not defined
  // The grid behind the chart can be asked directly. Room and day count from 0 and the bed from 1,
  // so Dolu(0, 1, 2) is bed 1 of the first room on the 11th. Both end days are included, which
  // makes three days, and the departure day counts as occupied.
  const TOdalarDurum::TDoluluk D = E.YatakDoluluklari(Tarih(2026, 3, 9), Tarih(2026, 3, 11));
  EXPECT_EQ(D.GunSayisi, 3);
  EXPECT_EQ(D.OdaSayisi, 1);
  EXPECT_FALSE(D.Dolu(0, 1, 0));
  EXPECT_TRUE(D.Dolu(0, 1, 1));
  EXPECT_TRUE(D.Dolu(0, 1, 2));
}

// ---------------------------------------------------------------------------------------
// The workstation setting REZ_KAT, read from the main form's store

class OdaDurumAnaForm : public ShellTest::TAnaFormTesti {};

TEST_F(OdaDurumAnaForm, WithoutFloorGroupsEveryRoomIsInOneGroupOrderedByNumber) {
  // The engine works through the data module's connection, so that one is pointed at the test
  // database before any engine is created.
  const QString Yol = Testing::HotelDatabase();
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("Database=") + Yol);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  {
    // The rooms are written over a second connection in a scope of its own. The commit makes them
    // visible to the engine's connection, and the first one is gone before the loads begin.
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT) VALUES (1, '201', 2)"));
    C->ExecSQL(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT) VALUES (2, '101', 1)"));
    C->ExecSQL(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT) VALUES (3, '150', 3)"));
    C->Commit();
  }
  // With "False" there is one group and 150 sorts between 101 and 201. With floor groups the floor
  // decides first, so 150 on the third floor moves to the end.
  struct {
    const char *Ayar;
    QStringList Gruplar, Odalar;
  } const Durumlar[] = {
      {"False", {"Rezervasyon Kontrol"}, {"101", "150", "201"}},
      {"True", {"1. Kat", "2. Kat", "3. Kat"}, {"101", "201", "150"}},
      {"", {"1. Kat", "2. Kat", "3. Kat"}, {"101", "201", "150"}},
  };
  TEasyListview View;
  TOdalarDurum E;
  E.SetEasyListView(&View);
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ayar);
    // The setting changes between loads of the same engine, so it must be read anew at each load
    // and not kept from the constructor.
    AnaF->FSAyar->SetStoredValue(QStringLiteral("REZ_KAT"), QString::fromLatin1(D.Ayar));
    E.GetOdaDurumBilgi(false, false, false, lstNormal);
    QStringList Gruplar;
    for (int G = 0; G < View.Groups()->Count(); ++G)
      Gruplar << View.Groups()->Caption(G);
    EXPECT_EQ(Gruplar, D.Gruplar);
    EXPECT_EQ(OdaNumaralari(E), D.Odalar);
    EXPECT_EQ(View.Items()->Count(), 3);
    EXPECT_TRUE(View.Visible());
    if (D.Gruplar.size() == 1) {
      for (int I = 0; I < View.Items()->Count(); ++I)
        EXPECT_EQ(View.Items()->Group(I), 0);
    }
  }
}

TEST_F(OdaDurumAnaForm, EnginesOfSeveralWindowsLiveSideBySideUnderTheMainForm) {
  // The rack keeps its engine while the bed picker it opens makes one of its own.
  const QString Yol = Testing::HotelDatabase();
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("Database=") + Yol);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("User_Name=") + Testing::CUser);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("Password=") + Testing::CPassword);
  D_Genel->Ana_DB->Params()->Add(QStringLiteral("CharacterSet=UTF8"));
  {
    auto C = Testing::OpenConnection(Yol);
    C->ExecSQL(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, KAT) VALUES (1, '101', 1)"));
    C->Commit();
  }
  // Both engines exist before either loads, so they must not compete for anything shared, such as
  // a component name or an open query.
  auto Ilk = std::make_unique<TOdalarDurum>();
  auto Ikinci = std::make_unique<TOdalarDurum>();
  Ilk->GetOdaDurumBilgi(false, false, false, lstNormal);
  Ikinci->GetOdaDurumBilgi(false, false, false, lstTarihAraligiDusey);
  EXPECT_EQ(OdaNumaralari(*Ilk), QStringList{QStringLiteral("101")});
  EXPECT_EQ(OdaNumaralari(*Ikinci), QStringList{QStringLiteral("101")});
  // Destroying the second engine must leave the connection and whatever the first one uses intact,
  // which the repeated load below proves.
  Ikinci.reset();
  Ilk->GetOdaDurumBilgi(false, false, false, lstNormal);
  EXPECT_EQ(OdaNumaralari(*Ilk), QStringList{QStringLiteral("101")});
}

} // namespace
