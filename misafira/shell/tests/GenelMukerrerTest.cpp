// The duplicate-record finder of the guest and current-account cards, on a real hotel
// database: the one-row question, the list panel of several duplicates, what counts as a
// duplicate and how the card's values reach the statement.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/tests/ShellTestDb.h"

#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/Fields.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/ModalWindow.h"
#include "testing/Screenshot.h"

#include <QApplication>

#include <memory>

namespace {

const QStringList CMusteriVe = {QStringLiteral("ADI"), QStringLiteral("SOYADI"), QStringLiteral("N_TCKIMLIKNO")};
const QStringList CMusteriVeya = {QStringLiteral("TICARI_UNVAN")};
const QStringList CMusteriListe = {QStringLiteral("N_BABAADI"), QStringLiteral("N_ANAADI")};
const QStringList CMusteriBaslik = {QStringLiteral("Adı"),    QStringLiteral("Soyadı"),   QStringLiteral("T.C. No"),
                                    QStringLiteral("Ünvanı"), QStringLiteral("Baba Adı"), QStringLiteral("Ana Adı")};

class GenelMukerrer : public ShellTest::TVeriModuluTesti {
protected:
  void SetUp() override {
    TVeriModuluTesti::SetUp();
    DM->Ana_DB->Open();
  }
  void TearDown() override {
    Kart.reset();
    TVeriModuluTesti::TearDown();
  }

  // A stored guest.
  void Misafir(qint64 AKod, const QString &AAdi, const QString &ASoyadi, const QString &ATcNo,
               const QString &AUnvan = QString()) {
    Calistir(QStringLiteral("INSERT INTO MUSTERI (BLKODU, ADI, SOYADI, N_TCKIMLIKNO, TICARI_UNVAN, N_BABAADI, "
                            "N_ANAADI) VALUES (:K, :A, :S, :T, :U, 'Ali', 'Ayşe')"),
             {AKod, AAdi, ASoyadi, ATcNo, AUnvan.isEmpty() ? QVariant() : QVariant(AUnvan)});
  }
  // The card's new record (insert state) on table ATablo.
  TDataSet *YeniKart(const QString &ATablo, const QVariantMap &ADegerler, qint64 AKod = 500) {
    Kart = std::make_unique<TDkAdQuery>(nullptr);
    Kart->SetConnection(DM->Ana_DB);
    Kart->SQL()->SetText(QStringLiteral("SELECT * FROM ") + ATablo + QStringLiteral(" WHERE BLKODU=-1"));
    Kart->Open();
    Kart->Append();
    Kart->FieldByName(QStringLiteral("BLKODU"))->SetAsLargeInt(AKod);
    for (auto I = ADegerler.cbegin(); I != ADegerler.cend(); ++I)
      Kart->FieldByName(I.key())->SetAsString(I.value().toString());
    return Kart.get();
  }
  bool MusteriKontrol(TDataSet *AKart, double AKod = 500) {
    return Genel::MukerrerKayitKontrol(AKart, QStringLiteral("MUSTERI"), QStringLiteral("BLKODU"), AKod, CMusteriVe,
                                       CMusteriVeya, CMusteriListe, CMusteriBaslik);
  }
  std::unique_ptr<TDkAdQuery> Kart;
};

} // namespace

TEST_F(GenelMukerrer, OneDuplicateAsksOnceAndOnlyYesLetsTheSaveGoOn) {
  Misafir(10, QStringLiteral("MEHMET"), QStringLiteral("YILMAZ"), QStringLiteral("12345678901"),
          QStringLiteral("Yılmaz Ltd."));
  TDataSet *K = YeniKart(QStringLiteral("MUSTERI"), {{"ADI", "Mehmet"},
                                                      {"SOYADI", "Yılmaz"},
                                                      {"N_TCKIMLIKNO", "12345678901"},
                                                      {"TICARI_UNVAN", "Başka A.Ş."}});
  Cevap = mrNo;
  EXPECT_TRUE(MusteriKontrol(K));
  ASSERT_EQ(Sorular.size(), 1);
  EXPECT_EQ(Sorular.at(0), QStringLiteral("Bilg.Kodu\t: 10\r\nAdı\t: MEHMET\r\nSoyadı\t: YILMAZ\r\n"
                                          "T.C. No\t: 12345678901\r\nÜnvanı\t: Yılmaz Ltd.\r\nBaba Adı\t: Ali\r\n"
                                          "Ana Adı\t: Ayşe\r\n\r\n"
                                          "Yukarıdaki bilgiler aktif kayda benzer kaydedilmiş !\r\n"
                                          "Devam etmek istiyor musunuz?"));
  Cevap = mrYes;
  EXPECT_FALSE(MusteriKontrol(K));
  EXPECT_EQ(Sorular.size(), 2);
  // The card stays as it was: still inserting, nothing saved.
  EXPECT_EQ(K->State(), dsInsert);
  EXPECT_EQ(Oku(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")).toInt(), 1);
}

TEST_F(GenelMukerrer, WhatCountsAsADuplicate) {
  Misafir(-3, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("111"));
  Misafir(0, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("111"));
  Misafir(500, QStringLiteral("ALİ"), QStringLiteral("KAYA"), QStringLiteral("111"));
  Misafir(20, QStringLiteral("ŞAHİN"), QStringLiteral("ÖZTÜRK"), QStringLiteral("222"));
  Misafir(21, QStringLiteral("O'BRIEN"), QStringLiteral("SEAN"), QStringLiteral("333"));
  Misafir(22, QStringLiteral("Çağrı"), QStringLiteral("Güneş"), QStringLiteral("444"));
  Misafir(23, QStringLiteral("AYŞE"), QStringLiteral("DEMİR"), QStringLiteral("555"));
  const struct {
    const char *Ne;
    QVariantMap Kart;
    bool Sorar;
  } Durumlar[] = {
      {"keys of 0 and below and the card's own key never count", {{"ADI", "Ali"}, {"SOYADI", "Kaya"}, {"N_TCKIMLIKNO", "111"}}, false},
      {"Turkish letters of the card against capitals stored", {{"ADI", "Şahin"}, {"SOYADI", "Öztürk"}, {"N_TCKIMLIKNO", "222"}}, true},
      {"plain capitals typed against Turkish capitals stored", {{"ADI", "SAHIN"}, {"SOYADI", "OZTURK"}, {"N_TCKIMLIKNO", "222"}}, true},
      {"Turkish small letters stored", {{"ADI", "ÇAĞRI"}, {"SOYADI", "güneş"}, {"N_TCKIMLIKNO", "444"}}, true},
      {"an apostrophe", {{"ADI", "O'Brien"}, {"SOYADI", "Sean"}, {"N_TCKIMLIKNO", "333"}}, true},
      {"one AND column differs", {{"ADI", "Şahin"}, {"SOYADI", "Öztürk"}, {"N_TCKIMLIKNO", "999"}}, false},
      {"the identity number empty on the card", {{"ADI", "Ayşe"}, {"SOYADI", "Demir"}}, false},
      {"an apostrophe that would end a literal", {{"ADI", "x' OR '1'='1"}, {"SOYADI", "Sean"}, {"N_TCKIMLIKNO", "333"}}, false},
  };
  QString IlkSql;
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Ne);
    Sorular.clear();
    Cevap = mrNo;
    const bool Dur = MusteriKontrol(YeniKart(QStringLiteral("MUSTERI"), D.Kart));
    EXPECT_EQ(Dur, D.Sorar);
    EXPECT_EQ(Sorular.size(), D.Sorar ? 1 : 0);
    // The same columns give the same statement whatever the card holds (apostrophes too).
    if (IlkSql.isEmpty()) {
      IlkSql = DM->Genel_Q->SQL()->Text();
    } else if (D.Kart.size() == 3) {
      EXPECT_EQ(DM->Genel_Q->SQL()->Text(), IlkSql);
    }
  }
  // The statement keeps its shape: the values stand as parameters, not in its text.
  const QString Sql = DM->Genel_Q->SQL()->Text();
  EXPECT_TRUE(Sql.contains(QStringLiteral("SELECT * FROM MUSTERI"))) << Sql.toStdString();
  EXPECT_TRUE(Sql.contains(QStringLiteral("WHERE BLKODU>0"))) << Sql.toStdString();
  EXPECT_TRUE(Sql.contains(QStringLiteral("AND BLKODU<>:KOD"))) << Sql.toStdString();
  EXPECT_TRUE(Sql.contains(QStringLiteral("UPPER(ADI)"))) << Sql.toStdString();
  EXPECT_TRUE(Sql.contains(QStringLiteral("=:P1"))) << Sql.toStdString();
  EXPECT_FALSE(Sql.contains(QStringLiteral("Sean")) || Sql.contains(QStringLiteral("SEAN")) ||
               Sql.contains(QStringLiteral("333")))
      << Sql.toStdString();
}

TEST_F(GenelMukerrer, AnOrColumnWithAValueFindsRowsTheAndColumnsMiss) {
  Misafir(30, QStringLiteral("CAN"), QStringLiteral("ER"), QStringLiteral("1"), QStringLiteral("DENİZ TURİZM"));
  // The OR column empty on the card: only the AND columns count.
  TDataSet *K = YeniKart(QStringLiteral("MUSTERI"), {{"ADI", "Ece"}, {"SOYADI", "Su"}, {"N_TCKIMLIKNO", "2"}});
  EXPECT_FALSE(MusteriKontrol(K));
  EXPECT_TRUE(Sorular.isEmpty());
  EXPECT_FALSE(DM->Genel_Q->SQL()->Text().contains(QStringLiteral("TICARI_UNVAN")));
  K = YeniKart(QStringLiteral("MUSTERI"),
               {{"ADI", "Ece"}, {"SOYADI", "Su"}, {"N_TCKIMLIKNO", "2"}, {"TICARI_UNVAN", "Deniz Turizm"}});
  Cevap = mrNo;
  EXPECT_TRUE(MusteriKontrol(K));
  EXPECT_EQ(Sorular.size(), 1);
}

TEST_F(GenelMukerrer, AnAccountWithoutTradeNameComparesNameAndSurnameOnly) {
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES "
                          "(7, 'C7', 'ZEYNEP', 'AK', 'AK TİCARET')"));
  Calistir(QStringLiteral("INSERT INTO CARI (BLKODU, CARIKODU, ADI, SOYADI, UNVANI) VALUES "
                          "(8, 'C8', 'ZEYNEP', 'KARA', NULL)"));
  auto Kontrol = [](TDataSet *AKart) {
    return Genel::MukerrerKayitKontrol(AKart, QStringLiteral("CARI"), QStringLiteral("BLKODU"), 500,
                                       {QStringLiteral("ADI"), QStringLiteral("SOYADI")}, {QStringLiteral("UNVANI")},
                                       {QStringLiteral("CARIKODU")},
                                       {QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Ünvanı"),
                                        QStringLiteral("Cari Kodu")});
  };
  Cevap = mrNo;
  EXPECT_TRUE(Kontrol(YeniKart(QStringLiteral("CARI"), {{"ADI", "Zeynep"}, {"SOYADI", "Ak"}, {"UNVANI", "  "}})));
  ASSERT_EQ(Sorular.size(), 1);
  EXPECT_TRUE(Sorular.at(0).startsWith(QStringLiteral("Bilg.Kodu\t: 7\r\nAdı\t: ZEYNEP\r\nSoyadı\t: AK\r\n"
                                                      "Ünvanı\t: AK TİCARET\r\nCari Kodu\t: C7\r\n\r\n")));
  Sorular.clear();
  EXPECT_FALSE(Kontrol(YeniKart(QStringLiteral("CARI"), {{"ADI", "Zeynep"}, {"SOYADI", "Öz"}})));
  EXPECT_TRUE(Sorular.isEmpty());
}

TEST_F(GenelMukerrer, SeveralDuplicatesAreListedOnAPanelThatAnswers) {
  Misafir(40, QStringLiteral("EMRE"), QStringLiteral("TAŞ"), QStringLiteral("1"), QStringLiteral("ÇINAR OTELCİLİK"));
  Misafir(41, QStringLiteral("SELİN"), QStringLiteral("GÜL"), QStringLiteral("2"), QStringLiteral("ÇINAR OTELCİLİK"));
  TDataSet *K = YeniKart(QStringLiteral("MUSTERI"),
                         {{"ADI", "Can"}, {"SOYADI", "Tan"}, {"N_TCKIMLIKNO", "3"}, {"TICARI_UNVAN", "Çınar Otelcilik"}});
  const struct {
    const char *Buton;
    bool Dur;
  } Durumlar[] = {{"BtnMukerrerHayir", true}, {"BtnMukerrerEvet", false}};
  for (const auto &D : Durumlar) {
    SCOPED_TRACE(D.Buton);
    QString Durum, Baslik, Resim;
    QStringList Kolonlar;
    int Satir = -1;
    Testing::TModalDriver Surucu([&](QWidget *W) {
      auto *Grid = W->findChild<TDKRXDBGrid *>(QStringLiteral("DBGridMukerrer"));
      auto *Bar = W->findChild<TStatusBar *>(QStringLiteral("StatusBarMukerrer"));
      auto *Buton = W->findChild<TButton *>(QString::fromLatin1(D.Buton));
      if (!Grid || !Bar || !Buton)
        return false;
      Testing::Settle();
      Durum = Bar->SimpleText();
      Satir = Grid->Model()->rowCount();
      for (int I = 0; I < Grid->Columns().Count(); ++I)
        Kolonlar << Grid->Columns()[I]->Title().Caption() + QLatin1Char('/') +
                        QString::number(Grid->Columns()[I]->Width());
      if (auto *H = W->findChild<QWidget *>(QStringLiteral("DKFormHeader1")))
        Baslik = H->property("Title").toString();
      Resim = Testing::SaveScreenshot(W->grab(), QStringLiteral("GenelMukerrerPanel.png"));
      Buton->Click();
      return true;
    });
    EXPECT_EQ(MusteriKontrol(K), D.Dur);
    EXPECT_TRUE(Surucu.Acted);
    EXPECT_EQ(Durum, QStringLiteral("Listelenen kayıt sayısı : 2"));
    EXPECT_EQ(Satir, 2);
    EXPECT_EQ(Kolonlar, QStringList({"Bilg.Kodu/60", "Adı/100", "Soyadı/100", "T.C. No/100", "Ünvanı/100",
                                     "Baba Adı/100", "Ana Adı/100"}));
    EXPECT_FALSE(Resim.isEmpty());
    EXPECT_TRUE(Sorular.isEmpty());
  }
}

TEST_F(GenelMukerrer, ADatabaseErrorOrNoAndColumnReachesTheCaller) {
  TDataSet *K = YeniKart(QStringLiteral("MUSTERI"), {{"ADI", "Ece"}});
  EXPECT_ANY_THROW(Genel::MukerrerKayitKontrol(K, QStringLiteral("YOK_TABLO"), QStringLiteral("BLKODU"), 500,
                                               {QStringLiteral("ADI")}, {}, {}, {QStringLiteral("Adı")}));
  EXPECT_ANY_THROW(Genel::MukerrerKayitKontrol(K, QStringLiteral("MUSTERI"), QStringLiteral("BLKODU"), 500, {},
                                               {QStringLiteral("ADI")}, {}, {QStringLiteral("Adı")}));
  EXPECT_TRUE(Sorular.isEmpty());
}
