// The built-in province and district table and the fillers of province and district
// lists and combos (the combos of the guest, account and agency cards).
#include "misafira/shell/GenelU.h"

#include "dklib/controls/DkDBEditU.h"
#include "dklib/controls/filter/DkFiltreLangComboU.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

class IlIlceTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { Genel::IlIlceTablosuYukle(); }
  const TStringList &Tablo() const { return *Genel::IlIlceListesi; }
};

// The provinces with their plates, in the order of the province combos.
const std::vector<std::pair<const char *, const char *>> CIller = {
    {"ADANA", "1"},       {"ADIYAMAN", "2"},   {"AFYON", "3"},       {"AĞRI", "4"},       {"AKSARAY", "68"},
    {"AMASYA", "5"},      {"ANKARA", "6"},     {"ANTALYA", "7"},     {"ARDAĞAN", "75"},   {"ARTVİN", "8"},
    {"AYDIN", "9"},       {"BALIKESİR", "10"}, {"BARTIN", "74"},     {"BATMAN", "72"},    {"BAYBURT", "69"},
    {"BİLECİK", "11"},    {"BİNGÖL", "12"},    {"BİTLİS", "13"},     {"BOLU", "14"},      {"BURDUR", "15"},
    {"BURSA", "16"},      {"ÇANAKKALE", "17"}, {"ÇANKIRI", "18"},    {"ÇORUM", "19"},     {"DENİZLİ", "20"},
    {"DİYARBAKIR", "21"}, {"DÜZCE", "81"},     {"EDİRNE", "22"},     {"ELAZIĞ", "23"},    {"ERZİNCAN", "24"},
    {"ERZURUM", "25"},    {"ESKİŞEHİR", "26"}, {"GAZİANTEP", "27"},  {"GİRESUN", "28"},   {"GÜMÜŞHANE", "29"},
    {"HAKKARİ", "30"},    {"HATAY", "31"},     {"IĞDIR", "76"},      {"ISPARTA", "32"},   {"İSTANBUL", "34"},
    {"İZMİR", "35"},      {"K.MARAŞ", "46"},   {"KARABÜK", "78"},    {"KARAMAN", "70"},   {"KARS", "36"},
    {"KASTAMONU", "37"},  {"KAYSERİ", "38"},   {"KIRIKKALE", "71"},  {"KIRKLARELİ", "39"}, {"KIRŞEHİR", "40"},
    {"KİLİS", "79"},      {"KOCAELİ", "41"},   {"KONYA", "42"},      {"KÜTAHYA", "43"},   {"MALATYA", "44"},
    {"MANİSA", "45"},     {"MARDİN", "47"},    {"MERSİN", "33"},     {"MUĞLA", "48"},     {"MUŞ", "49"},
    {"NEVŞEHİR", "50"},   {"NİĞDE", "51"},     {"ORDU", "52"},       {"OSMANİYE", "80"},  {"RİZE", "53"},
    {"SAKARYA", "54"},    {"SAMSUN", "55"},    {"SİİRT", "56"},      {"SİNOP", "57"},     {"SİVAS", "58"},
    {"ŞANLIURFA", "63"},  {"SIRNAK", "73"},    {"TEKİRDAĞ", "59"},   {"TOKAT", "60"},     {"TRABZON", "61"},
    {"TUNCELİ", "62"},    {"UŞAK", "64"},      {"VAN", "65"},        {"YALOVA", "77"},    {"YOZGAT", "66"},
    {"ZONGULDAK", "67"},
};

QString U(const char *A) { return QString::fromUtf8(A); }

} // namespace

TEST_F(IlIlceTest, TheTableHas939WellFormedLinesProvinceByProvince) {
  ASSERT_NE(Genel::IlIlceListesi, nullptr);
  ASSERT_EQ(Tablo().Count(), 939);
  EXPECT_EQ(Tablo()[0], U("1,ADANA=1-MERKEZ"));
  EXPECT_EQ(Tablo()[1], U("1,ADANA=2-ALADAĞ"));
  EXPECT_GE(Tablo().IndexOf(U("6,ANKARA=1-MERKEZ")), 0);
  EXPECT_EQ(Tablo()[938], U("67,ZONGULDAK=6-GÖKÇEBEY"));

  // Every line "<plate>,<PROVINCE>=<number>-<DISTRICT>"; the lines of a province stand
  // together, MERKEZ first, numbered 1, 2, 3 ...; each plate belongs to one province.
  static const QRegularExpression Bicim(QStringLiteral("^([1-9][0-9]?),([^,=]+)=([1-9][0-9]*)-([^,=-]+)$"));
  QStringList Sira;
  std::map<QString, int> Sayilar;
  QSet<QString> Satirlar;
  QString OncekiPlaka;
  int Beklenen = 0;
  for (const QString &Satir : Tablo()) {
    const QRegularExpressionMatch M = Bicim.match(Satir);
    ASSERT_TRUE(M.hasMatch()) << Satir.toStdString();
    EXPECT_FALSE(Satirlar.contains(Satir)) << Satir.toStdString();
    Satirlar.insert(Satir);
    const QString Plaka = M.captured(1);
    if (Plaka != OncekiPlaka) {
      ASSERT_FALSE(Sira.contains(Plaka)) << "lines of plate " << Plaka.toStdString() << " are split";
      Sira << Plaka;
      OncekiPlaka = Plaka;
      Beklenen = 1;
      EXPECT_EQ(M.captured(4), QStringLiteral("MERKEZ")) << Satir.toStdString();
    }
    EXPECT_EQ(M.captured(3).toInt(), Beklenen++) << Satir.toStdString();
    EXPECT_EQ(M.captured(2), U(CIller.at(size_t(Sira.size() - 1)).first)) << Satir.toStdString();
    ++Sayilar[M.captured(2)];
  }
  ASSERT_EQ(Sira.size(), 81);
  for (size_t I = 0; I < CIller.size(); ++I)
    EXPECT_EQ(Sira.at(int(I)), U(CIller[I].second)) << CIller[I].first;

  // İSTANBUL has the most districts, on its own; the fewest are 3.
  int EnCok = 0, EnAz = 1000, EnCokOlan = 0;
  for (const auto &[Il, Sayi] : Sayilar) {
    EnAz = std::min(EnAz, Sayi);
    if (Sayi > EnCok) {
      EnCok = Sayi;
      EnCokOlan = 1;
    } else if (Sayi == EnCok) {
      ++EnCokOlan;
    }
  }
  EXPECT_EQ(Sayilar[U("İSTANBUL")], 41);
  EXPECT_EQ(EnCok, 41);
  EXPECT_EQ(EnCokOlan, 1);
  EXPECT_EQ(EnAz, 3);
  EXPECT_EQ(Sayilar[U("BAYBURT")], 3);
}

TEST_F(IlIlceTest, ASecondLoadRebuildsTheSameTable) {
  TStringList *Ilk = Genel::IlIlceListesi;
  Ilk->Add(QStringLiteral("99,YOK=1-YOK"));
  Genel::IlIlceTablosuYukle();
  EXPECT_EQ(Genel::IlIlceListesi, Ilk);
  EXPECT_EQ(Tablo().Count(), 939);
  EXPECT_EQ(Tablo().IndexOf(QStringLiteral("99,YOK=1-YOK")), -1);
}

TEST_F(IlIlceTest, ProvinceListHasEveryProvinceOnceInTableOrder) {
  TStringList Iller, Plakalar;
  Iller.Add(QStringLiteral("eski"));
  Plakalar.Add(QStringLiteral("0"));
  Genel::IlListesiDoldur(&Iller, &Plakalar);
  ASSERT_EQ(Iller.Count(), 81);
  ASSERT_EQ(Plakalar.Count(), 81);
  EXPECT_EQ(Iller[0], QStringLiteral("ADANA"));
  EXPECT_EQ(Plakalar[0], QStringLiteral("1"));
  EXPECT_EQ(Iller[4], QStringLiteral("AKSARAY"));
  EXPECT_EQ(Plakalar[4], QStringLiteral("68"));
  for (int I = 0; I < 81; ++I) {
    EXPECT_EQ(Iller[I], U(CIller[size_t(I)].first));
    EXPECT_EQ(Plakalar[I], U(CIller[size_t(I)].second));
  }
}

TEST_F(IlIlceTest, DistrictListOfAPlate) {
  struct Durum {
    const char *Plaka;
    int Sayi;
    const char *Ilk, *Ikinci, *Son;
  };
  for (const Durum &D : std::vector<Durum>{
           {"1", 14, "MERKEZ", "ALADAĞ", "YÜREĞİR"},
           {"34", 41, "MERKEZ", "ADALAR", "ZEYTİNBURNU"},
           {"69", 3, "MERKEZ", "AYDINTEPE", "DEMİRÖZÜ"},
           {"67", 6, "MERKEZ", "ALAPLI", "GÖKÇEBEY"},
           // No plate, an unknown plate, a plate with a leading zero: nothing.
           {"", 0, nullptr, nullptr, nullptr},
           {"99", 0, nullptr, nullptr, nullptr},
           {"01", 0, nullptr, nullptr, nullptr},
       }) {
    SCOPED_TRACE(D.Plaka);
    TStringList Ilceler, Numaralar;
    Ilceler.Add(QStringLiteral("eski"));
    Numaralar.Add(QStringLiteral("9"));
    Genel::IlceListesiDoldur(&Ilceler, &Numaralar, U(D.Plaka));
    ASSERT_EQ(Ilceler.Count(), D.Sayi);
    ASSERT_EQ(Numaralar.Count(), D.Sayi);
    for (int I = 0; I < D.Sayi; ++I)
      EXPECT_EQ(Numaralar[I], QString::number(I + 1));
    if (D.Sayi == 0)
      continue;
    EXPECT_EQ(Ilceler[0], U(D.Ilk));
    EXPECT_EQ(Ilceler[1], U(D.Ikinci));
    EXPECT_EQ(Ilceler[D.Sayi - 1], U(D.Son));
  }
}

TEST_F(IlIlceTest, DistrictComboFollowsTheChosenProvince) {
  TForm Form(nullptr);
  Form.SetCaption(QStringLiteral("İl ve ilçe"));
  Form.resize(360, 120);
  auto *Il = new TDkDBComboBox(&Form);
  Il->SetParent(&Form);
  Il->setGeometry(10, 10, 160, 24);
  auto *Ilce = new TDkLangComboBox(&Form);
  Ilce->SetParent(&Form);
  Ilce->setGeometry(180, 10, 160, 24);
  Genel::IlListesiDoldur(&Il->Items(), &Il->Values());
  ASSERT_EQ(Il->Items().Count(), 81);

  // ADANA: its 14 districts, their numbers in the district combo's FieldList.
  Il->SetText(QStringLiteral("ADANA"));
  Genel::IlceComboDoldur(Il, Ilce);
  ASSERT_EQ(Ilce->Items().Count(), 14);
  EXPECT_EQ(Ilce->Items()[1], U("ALADAĞ"));
  EXPECT_EQ(Ilce->FieldList().Count(), 14);
  EXPECT_EQ(Ilce->FieldList()[13], QStringLiteral("14"));

  // The plate is the province combo's value at the province's index: AKSARAY is 68.
  Il->SetText(QStringLiteral("AKSARAY"));
  Genel::IlceComboDoldur(Il, Ilce);
  ASSERT_EQ(Ilce->Items().Count(), 7);
  EXPECT_EQ(Ilce->Items()[1], U("AĞAÇÖREN"));
  Ilce->SetItemIndex(1);
  Form.Show();
  ASSERT_TRUE(Testing::WaitFor([&] { return Ilce->isVisible(); }));
  EXPECT_FALSE(Testing::SaveScreenshot(Form.grab(), QStringLiteral("IlIlceCombo.png")).isEmpty());
  EXPECT_EQ(Ilce->GetValue(), QStringLiteral("2"));

  // A text that is not a province, and no text: the district combo is emptied.
  for (const QString &Metin : {QStringLiteral("ADANAX"), QString()}) {
    SCOPED_TRACE(Metin.toStdString());
    Genel::IlceComboDoldur(Il, Ilce); // refill from AKSARAY first
    ASSERT_GT(Ilce->Items().Count(), 0);
    Il->SetText(Metin);
    Genel::IlceComboDoldur(Il, Ilce);
    EXPECT_EQ(Ilce->Items().Count(), 0);
    EXPECT_EQ(Ilce->FieldList().Count(), 0);
    Il->SetText(QStringLiteral("AKSARAY"));
  }
}

TEST_F(IlIlceTest, DistrictComboOfTheFilterCombosAndCombosWithoutValueList) {
  // A value combo of the filters as the district combo: its Values take the numbers.
  TDkDBComboBox Il;
  TDkFiltreLangCombo Ilce;
  Genel::IlListesiDoldur(&Il.Items(), &Il.Values());
  Il.SetText(U("İSTANBUL"));
  Genel::IlceComboDoldur(&Il, &Ilce);
  EXPECT_EQ(Ilce.Items().Count(), 41);
  EXPECT_EQ(Ilce.Values().Count(), 41);
  EXPECT_EQ(Ilce.Values()[40], QStringLiteral("41"));

  // A plain combo has no value list: nothing changes on either side.
  TComboBox Duz;
  Duz.Items().Add(QStringLiteral("dokunulmaz"));
  Genel::IlceComboDoldur(&Il, &Duz);
  EXPECT_EQ(Duz.Items().ToStringList(), QStringList{QStringLiteral("dokunulmaz")});
  Duz.SetText(QStringLiteral("dokunulmaz"));
  Genel::IlceComboDoldur(&Duz, &Ilce);
  EXPECT_EQ(Ilce.Items().Count(), 41);

  // A province whose value list is shorter than its items: no plate, no districts.
  TDkDBComboBox Eksik;
  Eksik.Items().Add(QStringLiteral("ADANA"));
  Eksik.SetText(QStringLiteral("ADANA"));
  Genel::IlceComboDoldur(&Eksik, &Ilce);
  EXPECT_EQ(Ilce.Items().Count(), 0);
  EXPECT_EQ(Ilce.Values().Count(), 0);
}
