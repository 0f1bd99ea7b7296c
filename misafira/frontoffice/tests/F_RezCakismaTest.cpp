// The reservation overlap list: which guest lines of other stays conflict with a stay's new
// period, and the data module's check that shows them and lets the user stop the save or go
// on.
#include "misafira/frontoffice/F_RezCakismaListesiU.h"
#include "misafira/frontoffice/OnBuroU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <memory>

namespace {

// The stay being saved.
constexpr qint64 CKendi = 100;

double Zaman(int AGun, int ASaat, int ADakika = 0) { return EncodeDate(2025, 6, AGun) + EncodeTime(ASaat, ADakika, 0, 0); }

class F_RezCakisma : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    OnBuro::OnBuroKaydet();
    DM->Ana_DB->Open();
    // Rooms 101, 102, 103 (keys 1-3); the stay being saved in room 101 bed 1, 10 to 12 June.
    for (int Oda = 1; Oda <= 3; ++Oda)
      Calistir(QStringLiteral("INSERT INTO ODA_KAYIT (ODABLKODU, ODANO, TDURUM, ARIZALI, BLOKEAKTIF) "
                              "VALUES (?, ?, 0, 0, 0)"),
               {Oda, QString::number(100 + Oda)});
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (1, 'Ayşe', 'Şahinoğlu')"));
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI) VALUES (2, 'Mehmet', 'Öztürk')"));
    Konaklama(CKendi, Zaman(10, 14), Zaman(12, 12));
    Satir(1000, CKendi, 1, 1, 0, 2);
  }

  void TearDown() override {
    Testing::Settle();
    TVeriModuluTesti::TearDown();
  }

  void Konaklama(qint64 AKod, double AGelis, double AGidis) {
    Calistir(QStringLiteral("INSERT INTO REZERVASYON (BLRZKODU, GELIS_TARIHI, GELIS_SAAT, GIDIS_TARIHI, GIDIS_SAAT, "
                            "REZERVE) VALUES (?, ?, ?, ?, ?, 2)"),
             {AKod, DateTimeToQDateTime(AGelis).date(), DateTimeToQDateTime(AGelis).time(),
              DateTimeToQDateTime(AGidis).date(), DateTimeToQDateTime(AGidis).time()});
  }
  void Satir(qint64 AKod, qint64 AKonaklama, qint64 AOda, int AYatak, int ABloke, int ADurum, int AMusteri = 1,
             int AOdaSahibi = 1) {
    Calistir(QStringLiteral("INSERT INTO REZERVASYON_MUSTERI (BLKODU, BLREZERVASYONKODU, BLMUSTERIKODU, BLODAKODU, "
                            "YATAKTIP, ODASAHIBI, BLOKE, DURUM) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {AKod, AKonaklama, AMusteri, AOda, AYatak, AOdaSahibi, ABloke, ADurum});
  }
  // The keys of the lines the list holds.
  static QSet<qint64> Listelenen(TF_RezCakismaListesiF *F) {
    QSet<qint64> S;
    for (F->IBQuery1->First(); !F->IBQuery1->Eof(); F->IBQuery1->Next())
      S << F->IBQuery1->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    return S;
  }
  // Another stay (200) from AGelis to AGidis with one line: a conflicting one by default, in
  // room 101 bed 1, reserved.
  void Diger(double AGelis, double AGidis, qint64 AOda = 1, int AYatak = 1, int ABloke = 0, int ADurum = 2) {
    Konaklama(200, AGelis, AGidis);
    Satir(2000, 200, AOda, AYatak, ABloke, ADurum, 2, 0);
  }
  // The check of the stay being saved: 12:00 on 10 June to 12:00 on 12 June, room 101 bed 1,
  // rooms 101 and 102.
  bool Kontrol(const QString &AOdalar = QStringLiteral("-1,1,2")) {
    return DM->CakismalariKontrolEt(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, AOdalar);
  }
  // The lists the data module owns.
  int AcikListe() const {
    int N = 0;
    for (int I = 0; I < DM->ComponentCount(); ++I)
      N += dynamic_cast<TF_RezCakismaListesiF *>(DM->Components(I)) != nullptr;
    return N;
  }
};

struct TCakismaDurumu {
  const char *Ad;
  double Gelis, Gidis; // the other stay's period
  qint64 Oda;
  int Yatak, Bloke, Durum;
  bool Cakisma;  // CakismaVarmi
  bool Listede;  // the other stay's line is among the overlapping lines
};

} // namespace

TEST_F(F_RezCakisma, OverlapsOfOtherStaysLinesWithThePeriod) {
  const TCakismaDurumu Durumlar[] = {
      // The period is 10 June 12:00 - 12 June 12:00; the line being saved room 101 bed 1.
      {"same bed, ends when the period starts", Zaman(10, 10), Zaman(10, 12), 1, 1, 0, 2, false, false},
      {"same bed, starts when the period ends", Zaman(12, 12), Zaman(14, 11), 1, 1, 0, 2, true, true},
      {"same bed, ends a minute into the period", Zaman(9, 14), Zaman(10, 12, 1), 1, 1, 0, 2, true, true},
      {"same bed, starts before and ends inside", Zaman(9, 14), Zaman(11, 11), 1, 1, 0, 2, true, true},
      {"same bed, starts inside and ends after", Zaman(11, 14), Zaman(13, 11), 1, 1, 0, 2, true, true},
      {"same bed, covers the period", Zaman(9, 14), Zaman(13, 11), 1, 1, 0, 2, true, true},
      {"same bed, within the period", Zaman(10, 14), Zaman(11, 11), 1, 1, 0, 0, true, true},
      {"same bed, the period exactly", Zaman(10, 12), Zaman(12, 12), 1, 1, 0, 2, true, true},
      {"same bed, before the period", Zaman(5, 14), Zaman(7, 11), 1, 1, 0, 2, false, false},
      {"same bed, after the period", Zaman(13, 14), Zaman(15, 11), 1, 1, 0, 2, false, false},
      {"same bed, checked in", Zaman(9, 14), Zaman(11, 11), 1, 1, 0, 0, true, true},
      {"same bed, checked out", Zaman(9, 14), Zaman(11, 11), 1, 1, 0, 1, false, false},
      {"same bed, cancelled", Zaman(9, 14), Zaman(11, 11), 1, 1, 0, 3, false, false},
      {"same room, another bed", Zaman(9, 14), Zaman(11, 11), 1, 2, 0, 2, false, true},
      {"another listed room, same bed number", Zaman(9, 14), Zaman(11, 11), 2, 1, 0, 2, false, true},
      {"blocked, same room, another bed", Zaman(9, 14), Zaman(11, 11), 1, 2, 1, 2, true, true},
      {"blocked, another listed room", Zaman(9, 14), Zaman(11, 11), 2, 7, 1, 0, true, true},
      {"blocked, a room not listed", Zaman(9, 14), Zaman(11, 11), 3, 1, 1, 2, false, false},
      {"blocked, checked out", Zaman(9, 14), Zaman(11, 11), 2, 1, 1, 1, false, false},
      {"blocked, outside the period", Zaman(12, 13), Zaman(13, 11), 2, 1, 1, 2, false, false},
  };
  for (const TCakismaDurumu &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    Calistir(QStringLiteral("DELETE FROM REZERVASYON_MUSTERI WHERE BLREZERVASYONKODU = 200"));
    Calistir(QStringLiteral("DELETE FROM REZERVASYON WHERE BLRZKODU = 200"));
    Diger(D.Gelis, D.Gidis, D.Oda, D.Yatak, D.Bloke, D.Durum);
    auto F = std::make_unique<TF_RezCakismaListesiF>(DM);
    EXPECT_EQ(F->CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QStringLiteral("-1,1,2")), D.Cakisma);
    // The stay's own line never appears; the other one when it overlaps.
    ASSERT_TRUE(F->IBQuery1->Active());
    EXPECT_EQ(Listelenen(F.get()), D.Listede ? QSet<qint64>{2000} : QSet<qint64>{});
  }
}

TEST_F(F_RezCakisma, AConflictIsFoundWhereverItStandsAmongTheOverlappingLines) {
  // First an overlapping line of another bed, then the same bed: the walk goes on past the
  // first.
  Konaklama(200, Zaman(9, 14), Zaman(11, 11));
  Satir(2000, 200, 1, 2, 0, 2);
  Konaklama(300, Zaman(11, 14), Zaman(13, 11));
  Satir(3000, 300, 1, 1, 0, 0, 2);
  TF_RezCakismaListesiF F(DM);
  EXPECT_TRUE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QStringLiteral("-1,1")));
  // Saving bed 3 instead: both lines are listed, neither conflicts.
  EXPECT_FALSE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 3, QStringLiteral("-1,1")));
  EXPECT_EQ(Listelenen(&F), (QSet<qint64>{2000, 3000}));
  // The room list as the callers write it, with blanks and an empty item.
  EXPECT_TRUE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QStringLiteral(" -1, 1 ,,")));
  // No rooms: nothing overlaps.
  EXPECT_FALSE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QString()));
  EXPECT_TRUE(F.IBQuery1->Active());
  EXPECT_TRUE(F.IBQuery1->IsEmpty());
}

TEST_F(F_RezCakisma, ARoomListThatIsNotIntegersRaisesAndReachesNoStatement) {
  Diger(Zaman(9, 14), Zaman(11, 11));
  TF_RezCakismaListesiF F(DM);
  for (const char *Liste : {"-1,1) OR (1=1", "1;DELETE FROM REZERVASYON", "1,2.5", "abc"}) {
    SCOPED_TRACE(Liste);
    EXPECT_THROW(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QString::fromLatin1(Liste)),
                 EConvertError);
  }
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM REZERVASYON")).toInt(), 2);
}

TEST_F(F_RezCakisma, TheGridShowsTheColumnsInOrderWithTheirTexts) {
  TF_RezCakismaListesiF F(DM);
  const QStringList Alanlar{QStringLiteral("BLREZERVASYONKODU"), QStringLiteral("CONCATENATION"),
                            QStringLiteral("ODANO"),            QStringLiteral("YATAKNO"),
                            QStringLiteral("GELISTARIHI"),       QStringLiteral("GIDISTARIHI"),
                            QStringLiteral("GELISSAATI"),        QStringLiteral("GIDISSAATI"),
                            QStringLiteral("BLOKE"),             QStringLiteral("DURUM"),
                            QStringLiteral("ODASAHIBI")};
  const QStringList Basliklar{QStringLiteral("RZ.KODU"),      QStringLiteral("Müşteri Adı Soyadı"),
                              QStringLiteral("Oda No"),       QStringLiteral("Yatak No"),
                              QStringLiteral("Geliş Tarihi"), QStringLiteral("Gidiş Tarihi"),
                              QStringLiteral("Geliş Saati"),  QStringLiteral("Gidiş Saati"),
                              QStringLiteral("Blokeli"),      QStringLiteral("Durum"),
                              QStringLiteral("Oda Sahibi")};
  ASSERT_EQ(F.DKRXDBGrid1->Columns().Count(), Alanlar.size());
  for (int I = 0; I < Alanlar.size(); ++I) {
    EXPECT_EQ(F.DKRXDBGrid1->Columns().Items(I)->FieldName(), Alanlar[I]);
    EXPECT_EQ(F.DKRXDBGrid1->Columns().Items(I)->Title().Caption(), Basliklar[I]);
  }
  const std::pair<int, int> Genislikler[] = {{0, 50}, {1, 120}, {2, 45}, {3, 48}, {6, 55}, {7, 55}, {9, 90}, {10, 58}};
  // The widths asked for, wider where the grid's font needs it for the title.
  const QFontMetrics Olcu(F.DKRXDBGrid1->horizontalHeader()->font());
  for (const auto &[Sutun, Genislik] : Genislikler) {
    TColumn *C = F.DKRXDBGrid1->Columns().Items(Sutun);
    EXPECT_GE(C->Width(), Genislik) << Sutun;
    EXPECT_LT(Olcu.horizontalAdvance(C->Title().Caption()), C->Width()) << Sutun;
  }
  EXPECT_EQ(F.IBQuery1->FieldByName(QStringLiteral("BLREZERVASYONKODU"))->DisplayLabel(), QStringLiteral("BL.REZ.KODU"));
  EXPECT_EQ(F.IBQuery1->FieldByName(QStringLiteral("CONCATENATION"))->Size, 61);
  EXPECT_EQ(F.IBQuery1->FieldByName(QStringLiteral("ODANO"))->Size, 10);

  // The texts of blocking, state and room owner, for every value a line can hold.
  Diger(Zaman(9, 14), Zaman(11, 11), 2, 3, 1, 0);
  ASSERT_TRUE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QStringLiteral("2")));
  TDkAdQuery *Q = F.IBQuery1;
  EXPECT_EQ(Q->FieldByName(QStringLiteral("CONCATENATION"))->AsString(), QStringLiteral("Mehmet Öztürk"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("ODANO"))->AsString(), QStringLiteral("102"));
  EXPECT_EQ(Q->FieldByName(QStringLiteral("YATAKNO"))->AsInteger(), 3);
  EXPECT_EQ(Q->FieldByName(QStringLiteral("BLREZERVASYONKODU"))->AsLargeInt(), 200);
  const struct {
    const char *Alan;
    QVariant Deger;
    const char *Metin;
  } Metinler[] = {{"BLOKE", 1, "Blokeli"},      {"BLOKE", 0, "-"},           {"BLOKE", QVariant(), "-"},
                  {"DURUM", 0, "Giriş Yaptı"}, {"DURUM", 1, "Çıkış Yaptı"}, {"DURUM", 2, "Rezerve Edildi"},
                  {"DURUM", 3, "İptal"},       {"DURUM", 4, ""},            {"DURUM", QVariant(), ""},
                  {"ODASAHIBI", 1, "Evet"},    {"ODASAHIBI", 0, "-"},       {"ODASAHIBI", QVariant(), "-"}};
  for (const auto &M : Metinler) {
    SCOPED_TRACE(std::string(M.Alan) + " " + M.Deger.toString().toStdString());
    Q->Edit();
    Q->FieldByName(QString::fromLatin1(M.Alan))->SetValue(M.Deger);
    EXPECT_EQ(Q->FieldByName(QString::fromLatin1(M.Alan))->DisplayText(), QString::fromUtf8(M.Metin));
    Q->Cancel();
  }
}

TEST_F(F_RezCakisma, WithoutAConflictTheCheckPassesAndShowsNothing) {
  // An overlapping line of another bed is listed but does not conflict.
  Diger(Zaman(9, 14), Zaman(11, 11), 1, 2);
  bool Gosterildi = false;
  Testing::TModalDriver Surucu([&](QWidget *) {
    Gosterildi = true;
    return false;
  });
  EXPECT_FALSE(Kontrol());
  Testing::Settle();
  EXPECT_FALSE(Gosterildi);
  EXPECT_EQ(AcikListe(), 0);
}

TEST_F(F_RezCakisma, TheUsersAnswerDecidesTheSaveAndTheListIsFreed) {
  // Two conflicting lines: a blocked one in room 102 and one in the bed being saved.
  Konaklama(200, Zaman(9, 14), Zaman(11, 11));
  Satir(2000, 200, 2, 4, 1, 0, 2, 1);
  Konaklama(300, Zaman(11, 14), Zaman(13, 11));
  Satir(3000, 300, 1, 1, 0, 2, 1, 0);
  enum TEylem { Engelle, Kapat, OnemsemeHayirEvet };
  const struct {
    const char *Ad;
    TEylem Eylem;
    bool Sonuc;
  } Durumlar[] = {{"Çakışmayı Engelle", Engelle, true},
                  {"closing the window", Kapat, true},
                  {"Çakışmayı Önemseme, No then Yes", OnemsemeHayirEvet, false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ad);
    QPointer<TF_RezCakismaListesiF> Liste;
    QStringList Sorular;
    bool HayirdanSonraAcik = false;
    QPointer<TForm> Yanitlanan;
    int Satirlar = 0;
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *F = dynamic_cast<TF_RezCakismaListesiF *>(W);
      if (F && !Liste) {
        Liste = F;
        Testing::Settle();
        Satirlar = F->DKRXDBGrid1->model()->rowCount();
        EXPECT_EQ(F->Caption(), QStringLiteral("Rezervasyon Çakışma Listesi"));
        if (D.Eylem == Engelle) {
          Testing::SaveScreenshot(F->grab(), QStringLiteral("F_RezCakismaListesi.png"));
          F->BtnEngelle->Click();
          return true;
        }
        if (D.Eylem == Kapat) {
          F->Close();
          return true;
        }
        // Clicked from the event loop: the question's own loop must let this driver run.
        QTimer::singleShot(0, F, [F] { F->BtnOnemseme->Click(); });
        return false;
      }
      // The question: first No, then (the list still open) Yes. A box is answered once
      // (it may still be up at the next look while it closes).
      auto *Kutu = dynamic_cast<TForm *>(W);
      if (!Kutu || F || !Kutu->isVisible() || Kutu == Yanitlanan)
        return false;
      Yanitlanan = Kutu;
      auto *Metin = dynamic_cast<TLabel *>(Kutu->FindComponent(QStringLiteral("Message")));
      Sorular << Kutu->Caption() + QStringLiteral("|") + (Metin ? Metin->Caption() : QString());
      const bool Ilk = Sorular.size() == 1;
      Kutu->SetModalResult(Ilk ? mrNo : mrYes);
      if (Ilk && Liste) {
        // Once the box has gone, the list is still open: "Çakışmayı Önemseme" again.
        auto *Bekle = new QTimer(Liste.data());
        QObject::connect(Bekle, &QTimer::timeout, [&, Bekle, K = QPointer<TForm>(Kutu)] {
          if (K)
            return;
          Bekle->stop();
          HayirdanSonraAcik = Liste && Liste->isVisible() && Liste->ModalResult() == mrNone;
          if (Liste)
            Liste->BtnOnemseme->Click();
        });
        Bekle->start(5);
        return false;
      }
      return true;
    });
    EXPECT_EQ(Kontrol(), D.Sonuc);
    EXPECT_TRUE(Surucu.Acted);
    EXPECT_FALSE(Surucu.TimedOut);
    EXPECT_EQ(Satirlar, 2);
    Testing::Settle();
    // Freed with the check, its query closed.
    EXPECT_TRUE(Liste.isNull());
    EXPECT_EQ(AcikListe(), 0);
    if (D.Eylem == OnemsemeHayirEvet) {
      const QString Soru = QStringLiteral("Önemseme|Çakışma Dikkate Alınmayacak, Onaylıyor musunuz?");
      EXPECT_EQ(Sorular, (QStringList{Soru, Soru}));
      EXPECT_TRUE(HayirdanSonraAcik);
    }
  }
}

TEST_F(F_RezCakisma, TheListIsFreedWhenTheCheckRaises) {
  Diger(Zaman(9, 14), Zaman(11, 11));
  EXPECT_THROW(Kontrol(QStringLiteral("-1,x")), EConvertError);
  EXPECT_EQ(AcikListe(), 0);
  // The next check works as before.
  EXPECT_FALSE(DM->CakismalariKontrolEt(CKendi, Zaman(10, 12), Zaman(12, 12), 2, 1, QStringLiteral("2")));
}

TEST_F(F_RezCakisma, ClosingTheListClosesItsQuery) {
  Diger(Zaman(9, 14), Zaman(11, 11));
  TF_RezCakismaListesiF F(DM);
  ASSERT_TRUE(F.CakismaVarmi(CKendi, Zaman(10, 12), Zaman(12, 12), 1, 1, QStringLiteral("1")));
  F.Show();
  Testing::Settle();
  F.Close();
  EXPECT_FALSE(F.IBQuery1->Active());
}
