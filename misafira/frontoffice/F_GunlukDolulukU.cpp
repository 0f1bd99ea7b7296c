/*
 * Builds the occupancy of one night in two memory tables. Filtrele reads the rooms' ten bed
 * columns into a list of bed places, lays the guests of the report date onto them by place code,
 * shares out the night prices and writes the result to MGunlukDoluluk. ToplamlariHesapla reads
 * that table back into MGenelToplam, so it has to run after the detail rows are posted. The row's
 * stay key, BLREZKODU, has no grid column but is what RezAc opens the stay card with.
 */
#include "misafira/frontoffice/F_GunlukDolulukU.h"

#include "misafira/frontoffice/K_RezKU.h"
#include "misafira/shell/AnaFormU.h"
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
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"

#include <QHash>
#include <QSet>

#include <cmath>

TF_GunlukDolulukF *F_GunlukDolulukF = nullptr;

namespace {

TListeAyari GunlukDolulukAyari() {
  TListeAyari A;
  A.FormAdi = QStringLiteral("F_GunlukDolulukF");
  A.Baslik = QStringLiteral("Günlük Doluluk Listesi");
  A.AyarTablosu = QStringLiteral("ODA_KAYIT");
  return A;
}

// Adds the definitions first and then makes a field object from each, so FieldByName finds the
// columns before the table is opened. Call it once per table: the second loop walks all
// definitions, and a second call would make the earlier fields again. release() lets the field
// outlive the temporary that made it.
void GdlAlanlar(TDkMemoryData *ATablo, std::initializer_list<std::tuple<const char *, TFieldType, int>> AAlanlar) {
  auto &D = ATablo->FieldDefs();
  for (const auto &[Ad, Tur, Boyut] : AAlanlar)
    D.Add(QString::fromLatin1(Ad), Tur, Boyut);
  for (int I = 0; I < D.Count(); ++I)
    D.Items(I).CreateFieldObject().release()->SetDataSet(ATablo);
}

// One bed place as the list shows it.
struct TGdlYer {
  // The name starts as a dash, which is what a free place shows in the list.
  QString Kod, Kat, OdaYatakNo, AdiSoyadi = QStringLiteral("-"), OdaTipi;
  // An invalid date stands for "none"; Filtrele then leaves the cell null.
  QDateTime Giris, Gidis;
  // 0 or 1. While the guests are being placed it also tells whether the place is taken.
  int KisiSayisi = 0;
  double Ucret = 0;
  // 0 means no stay on this place; BLREZKODU is then left unset.
  qint64 Rez = 0;
};

} // namespace

TF_GunlukDolulukF::TF_GunlukDolulukF(TComponent *AOwner) : TListeFormu(AOwner, GunlukDolulukAyari()) {
  // TabSIRA may be missing and is tested; TabYETKILI is used without a test here and in
  // AyarlarYuklendi, so the frame has to have made it.
  if (TabSIRA)
    TabSIRA->SetTabVisible(false);
  TabYETKILI->SetTabVisible(false);
  // "Rez. Aç" in the place of "Kartını Aç".
  KartiniAc->SetCaption(QStringLiteral("Rez. Aç"));
  KartiniAc->SetHint(QStringLiteral("Rezervasyon Kartını Aç"));
  // Replaces the frame's handler on the same action, so whatever is tied to KartiniAc now runs
  // RezAc.
  KartiniAc->OnExecute = [this](TObject *) { RezAc(); };

  TabFILTRE = FiltreSayfasi("TabFILTRE", QStringLiteral("Filtreleme"));
  Etiket(TabFILTRE, QStringLiteral("Rapor Tarihi"), 8, 10, 90);
  DateRAPOR = new TDateEdit(this);
  DateRAPOR->SetName(QStringLiteral("DateRAPOR"));
  DateRAPOR->SetParent(TabFILTRE);
  DateRAPOR->SetBounds(104, 10, 120, 22);
  auto Kutu = [this](const char *AName, const QString &ACap, int ATop) {
    auto *C = new TCheckBox(this);
    C->SetName(QString::fromLatin1(AName));
    C->SetParent(TabFILTRE);
    C->SetCaption(ACap);
    C->SetBounds(8, ATop, 240, 20);
    return C;
  };
  CheckREZERVASYON = Kutu("CheckREZERVASYON", QStringLiteral("Rezervasyonlarıda göster"), 40);
  CheckCIKIS = Kutu("CheckCIKIS", QStringLiteral("Çıkış yapanlarıda göster"), 62);

  // The detail table: one row per bed place. KOD and ODAYATAK_NO are 20 wide, so that a
  // room number of 10 characters keeps its place code whole.
  MGunlukDoluluk = new TDkMemoryData(this);
  MGunlukDoluluk->SetName(QStringLiteral("MGunlukDoluluk"));
  // With a room number of 10 characters the longest code is 10 + "-10" + "-2" = 15 characters,
  // inside the width of 20. Filtrele and ToplamlariHesapla reach these columns by name, so a
  // renamed column must be changed there too.
  GdlAlanlar(MGunlukDoluluk, {{"KOD", ftString, 20},
                              {"KAT", ftString, 10},
                              {"ODAYATAK_NO", ftString, 20},
                              {"KALAN_ADISOYADI", ftString, 61},
                              {"ODA_TIPI", ftString, 50},
                              {"GIRIS_TARIHI", ftDate, 0},
                              {"GIDIS_TARIHI", ftDate, 0},
                              {"YATAK_SAYISI", ftInteger, 0},
                              {"KISI_SAYISI", ftInteger, 0},
                              {"BOS_YATAK", ftInteger, 0},
                              {"ODA_UCRETI", ftFloat, 0},
                              {"BLREZKODU", ftLargeint, 0}});
  DSGunlukDoluluk = new TDataSource(this);
  DSGunlukDoluluk->SetName(QStringLiteral("DSGunlukDoluluk"));
  DSGunlukDoluluk->SetDataSet(MGunlukDoluluk);
  DKRXDBGrid1->SetDataSource(DSGunlukDoluluk);
  struct TKolon {
    const char *Alan, *Baslik;
    int Genislik;
  };
  // Naming TKolon on the first item fixes the type of the whole braced list. KOD and BLREZKODU are
  // left out on purpose of display: they are keys, not something to read.
  for (const TKolon &K : {TKolon{"KAT", "Kat", 50}, {"ODAYATAK_NO", "Oda / Yatak No", 100},
                          {"KALAN_ADISOYADI", "Adı Soyadı", 180}, {"ODA_TIPI", "Oda Tipi", 110},
                          {"GIRIS_TARIHI", "Giris Tarihi", 80}, {"GIDIS_TARIHI", "Gidis Tarihi", 80},
                          {"YATAK_SAYISI", "Yatak Sayisi", 70}, {"KISI_SAYISI", "Kisi Sayisi", 70},
                          {"BOS_YATAK", "Boş Yatak Sayisi", 90}, {"ODA_UCRETI", "Oda Ücreti", 90}})
    Kolon(DKRXDBGrid1, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);

  // The totals under the list.
  MGenelToplam = new TDkMemoryData(this);
  MGenelToplam->SetName(QStringLiteral("MGenelToplam"));
  GdlAlanlar(MGenelToplam, {{"ISLEM_TURU", ftString, 20},
                            {"TOPLAM_YATAKSAYISI", ftLargeint, 0},
                            {"TOPLAM_KISISAYISI", ftLargeint, 0},
                            {"TOPLAM_BOSYATAKSAYISI", ftLargeint, 0},
                            {"DOLULUK_ORANI", ftFloat, 0},
                            {"TOPLAM_ODAUCRETI", ftFloat, 0}});
  DSGenelToplam = new TDataSource(this);
  DSGenelToplam->SetName(QStringLiteral("DSGenelToplam"));
  DSGenelToplam->SetDataSet(MGenelToplam);
  GroupGENEL = new TGroupBox(this);
  GroupGENEL->SetName(QStringLiteral("GroupGENEL"));
  GroupGENEL->SetParent(this);
  GroupGENEL->SetAlign(alBottom);
  GroupGENEL->SetHeight(150);
  GroupGENEL->SetCaption(QStringLiteral("Genel Toplamlar"));
  DKRXDBGridGENEL = new TDKRXDBGrid(this);
  DKRXDBGridGENEL->SetName(QStringLiteral("DKRXDBGridGENEL"));
  DKRXDBGridGENEL->SetParent(GroupGENEL);
  DKRXDBGridGENEL->SetAlign(alClient);
  DKRXDBGridGENEL->SetReadOnly(true);
  // Editing is taken out of the options and whole-row selection added; the other options stay as
  // the grid had them.
  DKRXDBGridGENEL->SetOptions((DKRXDBGridGENEL->Options() & ~dgEditing) | dgRowSelect);
  DKRXDBGridGENEL->SetDataSource(DSGenelToplam);
  for (const TKolon &K : {TKolon{"ISLEM_TURU", "İşlem Türü", 130}, {"TOPLAM_YATAKSAYISI", "Toplam Yatak Sayısı", 110},
                          {"TOPLAM_KISISAYISI", "Toplam Kişi Sayısı", 110},
                          {"TOPLAM_BOSYATAKSAYISI", "Toplam Boş Yatak", 110},
                          {"DOLULUK_ORANI", "Doluluk Oranı %", 100}, {"TOPLAM_ODAUCRETI", "Toplam Oda Ücreti", 110}})
    Kolon(DKRXDBGridGENEL, K.Alan, QString::fromUtf8(K.Baslik), K.Genislik);
  // Colours the totals by the text in ISLEM_TURU: the hotel's row gets the darker background, the
  // floor rows the lighter one. The text compared must stay the same as the name ToplamlariHesapla
  // gives to its grand total.
  DKRXDBGridGENEL->OnGetCellParams = [this](TObject *, TField *Field, TFont &AFont, TColor &Background,
                                            bool Highlight) {
    // A highlighted cell keeps its selection colours, and a cell without a field of MGenelToplam
    // has no ISLEM_TURU to go by.
    if (Highlight || !Field || Field->DataSet() != MGenelToplam)
      return;
    AFont.Color = clWhite;
    Background = static_cast<TColor>(
        MGenelToplam->FieldByName(QStringLiteral("ISLEM_TURU"))->AsString() == QStringLiteral("Genel Toplam")
            ? 0x1C1CB7
            : 0x5053EF);
  };

  // "?": the number of bed places listed.
  BtnKAYIT_SAYI->OnClick = [this](TObject *) {
    // A closed table counts as 0. Filtrele calls this same handler to show the count by itself.
    StatusBar1->Panels(1)->SetText(QString::number(MGunlukDoluluk->Active() ? MGunlukDoluluk->RecordCount() : 0));
  };
}

TF_GunlukDolulukF::~TF_GunlukDolulukF() {
  // Cleared only when it points to this form, so destroying another instance does not lose the
  // open one.
  if (F_GunlukDolulukF == this)
    F_GunlukDolulukF = nullptr;
}

QStringList TF_GunlukDolulukF::TabanSatirlari() const {
  // The frame's query is not the list: the tables are built by Filtrele.
  return {QStringLiteral("SELECT ODABLKODU FROM ODA_KAYIT"), QStringLiteral("WHERE 1=1")};
}

QWidget *TF_GunlukDolulukF::IlkKontrol() const { return DateRAPOR; }

// Hides the page again after the settings are loaded, in case loading them changed what the
// constructor had set.
void TF_GunlukDolulukF::AyarlarYuklendi() { TabYETKILI->SetTabVisible(false); }

void TF_GunlukDolulukF::TemizleEk() { DateRAPOR->SetDate(QDateToDateTime(QDate::currentDate())); }

void TF_GunlukDolulukF::Gosteriliyor() { DateRAPOR->SetDate(QDateToDateTime(QDate::currentDate())); }

// The amount columns of both tables, with the occupancy rate among them. The fields exist from the
// constructor on, so this works while the tables are still closed.
QList<TField *> TF_GunlukDolulukF::TutarAlanlari() const {
  return {MGunlukDoluluk->FieldByName(QStringLiteral("ODA_UCRETI")),
          MGenelToplam->FieldByName(QStringLiteral("TOPLAM_ODAUCRETI")),
          MGenelToplam->FieldByName(QStringLiteral("DOLULUK_ORANI"))};
}

// Works in two stages: places and guests are first matched in plain lists, and the tables are
// filled once everything is known. A row cannot be posted earlier, because a guest's price depends
// on the other guest rows of the same stay.
void TF_GunlukDolulukF::Filtrele() {
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel;
  if (!G || !D_Genel)
    return;
  G->FFormFiltreBasla(this, ActionList1, QString());
  // 1. The display held on every path.
  MGunlukDoluluk->DisableControls();
  MGenelToplam->DisableControls();
  // The destructor undoes both DisableControls calls and closes the FFormFiltreBasla bracket, also
  // when a query below throws. Without it the grids would stay frozen after an error.
  struct TBitir {
    TF_GunlukDolulukF *F;
    TDkZenvaraGenelCmp *G;
    ~TBitir() {
      F->MGunlukDoluluk->EnableControls();
      F->MGenelToplam->EnableControls();
      G->FFormFiltreBitir(F, F->ActionList1);
    }
  } Bitir{this, G};
  MGunlukDoluluk->Close();
  MGenelToplam->Close();

  // 2. The bed places, floor by floor.
  QList<TGdlYer> Yerler;
  // Place code to index in Yerler. An index is kept rather than a pointer, because the list moves
  // its items as it grows.
  QHash<QString, int> YerSirasi;
  {
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_DB->Transaction());
    QStringList Yataklar;
    // Each bed column pair becomes one text: "0-0" no bed, "1-0" a bed for one, "1-1" a bed for
    // two. A null YCESIT fails the first test and so comes out as "1-1".
    for (int N = 1; N <= 10; ++N)
      Yataklar << QStringLiteral("CASE WHEN YTIP%1='1' AND YCESIT%1=0 THEN '1-0' WHEN YTIP%1='1' THEN '1-1' "
                                 "ELSE '0-0' END AS Y%1")
                      .arg(N);
    // This order is also the order of the list and, through ToplamlariHesapla, of the floor
    // totals.
    Q.SQL()->SetText(QStringLiteral("SELECT KAT, ODANO, ODA_TIP, %1 FROM ODA_KAYIT ORDER BY KAT, ODANO")
                         .arg(Yataklar.join(QStringLiteral(", "))));
    Q.Open();
    for (; !Q.Eof(); Q.Next()) {
      const QString OdaNo = Q.FieldByName(QStringLiteral("ODANO"))->AsString();
      for (int N = 1; N <= 10; ++N) {
        const QString Kod = Q.FieldByName(QStringLiteral("Y%1").arg(N))->AsString();
        const int YerSayisi = Kod == QStringLiteral("1-0") ? 1 : Kod == QStringLiteral("1-1") ? 2 : 0;
        for (int P = 1; P <= YerSayisi; ++P) {
          TGdlYer Y;
          Y.Kod = QStringLiteral("%1-%2-%3").arg(OdaNo).arg(N).arg(P);
          Y.Kat = Q.FieldByName(QStringLiteral("KAT"))->AsString();
          // Bed 2 of room 101 as a single bed has the code "101-2-1" but is shown as "101-2"; as a
          // double bed it gives two rows, shown in full as "101-2-1" and "101-2-2".
          Y.OdaYatakNo = YerSayisi == 1 ? QStringLiteral("%1-%2").arg(OdaNo).arg(N) : Y.Kod;
          Y.OdaTipi = Q.FieldByName(QStringLiteral("ODA_TIP"))->AsString();
          // The size before the append is the index the new item gets on the next line, so these
          // two lines must keep their order.
          YerSirasi.insert(Y.Kod, int(Yerler.size()));
          Yerler << Y;
        }
      }
    }
  }

  // 3. - 4. The guests of the night.
  {
    // The REZERVE states to list: 0 always, 1 and 2 by the check boxes. State 3 is not selected in
    // either case.
    QStringList Durumlar{QStringLiteral("0")};
    if (CheckCIKIS->Checked())
      Durumlar << QStringLiteral("1");
    if (CheckREZERVASYON->Checked())
      Durumlar << QStringLiteral("2");
    TDkAdQuery Q(nullptr);
    Q.SetConnection(D_Genel->Ana_DB);
    Q.SetTransaction(D_Genel->Ana_DB->Transaction());
    Q.SQL()->SetText(QStringLiteral(
                         "SELECT O.ODANO, O.ODABLKODU, O.FIYAT, M.YATAKTIP, M.ODASAHIBI, R.BLRZKODU, R.GELIS_TARIHI, "
                         "R.GIDIS_TARIHI, R.GUNLUKUCRET, R.UCRET_TUR, MU.ADI, MU.SOYADI FROM REZERVASYON_MUSTERI M "
                         "JOIN REZERVASYON R ON R.BLRZKODU=M.BLREZERVASYONKODU "
                         "JOIN MUSTERI MU ON MU.BLKODU=M.BLMUSTERIKODU "
                         "JOIN ODA_KAYIT O ON O.ODABLKODU=M.BLODAKODU "
                         "WHERE COALESCE(R.REZERVE, 0) IN (%1) AND ((R.GELIS_TARIHI<=:S AND :S<R.GIDIS_TARIHI) "
                         "OR (R.GELIS_TARIHI<=:E AND :E<R.GIDIS_TARIHI) OR (R.GELIS_TARIHI<=:S AND :E<R.GIDIS_TARIHI) "
                         "OR (:S<=R.GELIS_TARIHI AND :E>R.GIDIS_TARIHI)) "
                         // The room owners first, so that a room's price never goes to place 2
                         // of a shared bed; then stay by stay in the guest rows' order.
                         "ORDER BY COALESCE(M.ODASAHIBI, 0) DESC, R.BLRZKODU, M.BLKODU")
                         .arg(Durumlar.join(QStringLiteral(", "))));
    // The time of day is cut off and the same day goes into both parameters, so the period is a
    // single night. A stay from the 10th to the 12th is listed for the 10th and the 11th, but not
    // for the 12th, its day of departure.
    const TDateTime X = std::floor(DateRAPOR->Date());
    Q.ParamByName(QStringLiteral("S"))->SetAsDate(X);
    Q.ParamByName(QStringLiteral("E"))->SetAsDate(X);
    Q.Open();
    // The rows are copied out of the query because they are gone through twice: once to add up the
    // weights, once to place the guests.
    struct TMisafirSatiri {
      QString Anahtar, AdiSoyadi;
      QDateTime Giris, Gidis;
      qint64 Rez = 0, Oda = 0;
      double OdaFiyati = 0, GunlukUcret = 0;
      bool KisiBasi = false;
    };
    QList<TMisafirSatiri> Satirlar;
    for (; !Q.Eof(); Q.Next()) {
      TMisafirSatiri S;
      // The place code without its last digit, such as "101-2-" for bed 2 of room 101; the placing
      // loop adds 1 or 2. It has to be built in the same form as the Kod of the bed places, or no
      // guest finds a place.
      S.Anahtar = QStringLiteral("%1-%2-")
                      .arg(Q.FieldByName(QStringLiteral("ODANO"))->AsString())
                      .arg(Q.FieldByName(QStringLiteral("YATAKTIP"))->AsInteger());
      S.AdiSoyadi = Q.FieldByName(QStringLiteral("ADI"))->AsString() + QLatin1Char(' ') +
                    Q.FieldByName(QStringLiteral("SOYADI"))->AsString();
      S.Giris = Q.FieldByName(QStringLiteral("GELIS_TARIHI"))->IsNull()
                    ? QDateTime()
                    : DateTimeToQDateTime(Q.FieldByName(QStringLiteral("GELIS_TARIHI"))->AsDateTime());
      S.Gidis = Q.FieldByName(QStringLiteral("GIDIS_TARIHI"))->IsNull()
                    ? QDateTime()
                    : DateTimeToQDateTime(Q.FieldByName(QStringLiteral("GIDIS_TARIHI"))->AsDateTime());
      S.Rez = Q.FieldByName(QStringLiteral("BLRZKODU"))->AsLargeInt();
      S.Oda = Q.FieldByName(QStringLiteral("ODABLKODU"))->AsLargeInt();
      S.OdaFiyati = Q.FieldByName(QStringLiteral("FIYAT"))->AsFloat();
      S.GunlukUcret = Q.FieldByName(QStringLiteral("GUNLUKUCRET"))->AsFloat();
      S.KisiBasi = Q.FieldByName(QStringLiteral("UCRET_TUR"))->AsInteger() == 1;
      Satirlar << S;
    }
    Q.Close();
    // Who carries the stay's night price: every guest of a stay priced per person, else one
    // guest of each of its rooms (its owner first). A stay across several rooms shares its
    // night price out by the rooms' own prices (with the room cards' prices each room gets
    // its own); a night price typed per person is each guest's own.
    const bool OdadanFiyat = K_RezKYardim::AyarInt("REZUCHESAPLA") == 1;
    // The (stay, room) pairs already met; the first guest row of a pair is the one that carries
    // the room's price.
    QSet<QPair<qint64, qint64>> Odalar;
    // Per stay, the sum of the room prices of its carrying rows, which is the divisor of the
    // shares.
    QHash<qint64, double> Agirliklar;
    // Per stay, the number of carrying rows; used as the divisor when the room prices add up to 0.
    QHash<qint64, int> Tasiyanlar;
    // Runs parallel to Satirlar by index, so it must get one entry for each row.
    QList<bool> Tasiyor;
    // This loop has to finish before a price is worked out, since each share is divided by the
    // total of the whole stay.
    for (const TMisafirSatiri &S : Satirlar) {
      const bool T = S.KisiBasi || !Odalar.contains(qMakePair(S.Rez, S.Oda));
      Odalar.insert(qMakePair(S.Rez, S.Oda));
      Tasiyor << T;
      if (T) {
        Agirliklar[S.Rez] += S.OdaFiyati;
        ++Tasiyanlar[S.Rez];
      }
    }
    for (qsizetype I = 0; I < Satirlar.size(); ++I) {
      const TMisafirSatiri &S = Satirlar.at(I);
      // A guest whose room and bed number match no listed place is passed over.
      auto Ilk = YerSirasi.constFind(S.Anahtar + QLatin1Char('1'));
      if (Ilk == YerSirasi.constEnd())
        continue;
      int Yer = *Ilk;
      double Ucret = 0;
      if (Yerler[Yer].KisiSayisi == 0) {
        if (Tasiyor.at(I)) {
          // A night price of 200 over two rooms priced 100 and 300 gives 200 * 100 / 400 = 50 and
          // 200 * 300 / 400 = 150. If both rooms are priced 0, each of the two carriers gets 200 /
          // 2 = 100. A per-person stay with the room price setting off skips this and takes 200
          // for each carrying guest.
          const double Toplam = Agirliklar.value(S.Rez);
          if (S.KisiBasi && !OdadanFiyat)
            Ucret = S.GunlukUcret;
          else if (Toplam > 0)
            Ucret = S.GunlukUcret * S.OdaFiyati / Toplam;
          else
            Ucret = S.GunlukUcret / Tasiyanlar.value(S.Rez, 1);
        }
      } else {
        // The bed's first place is taken, so the guest goes to the second with a price of 0. A bed
        // for one has no code ending in 2, and the row is passed over.
        auto Ikinci = YerSirasi.constFind(S.Anahtar + QLatin1Char('2'));
        if (Ikinci == YerSirasi.constEnd())
          continue;
        Yer = *Ikinci;
      }
      TGdlYer &Y = Yerler[Yer];
      Y.AdiSoyadi = S.AdiSoyadi;
      Y.Giris = S.Giris;
      Y.Gidis = S.Gidis;
      Y.Rez = S.Rez;
      Y.Ucret = Ucret;
      // Marks the place as taken for the next guest row of the same bed.
      Y.KisiSayisi = 1;
    }
  }

  MGunlukDoluluk->Open();
  // Free places get a row too, with 0 guests and 1 free bed, so guests and free beds add up to the
  // number of places.
  for (const TGdlYer &Y : Yerler) {
    MGunlukDoluluk->Append();
    auto A = [this](const char *AAd) { return MGunlukDoluluk->FieldByName(QString::fromLatin1(AAd)); };
    A("KOD")->SetAsString(Y.Kod);
    A("KAT")->SetAsString(Y.Kat);
    A("ODAYATAK_NO")->SetAsString(Y.OdaYatakNo);
    A("KALAN_ADISOYADI")->SetAsString(Y.AdiSoyadi);
    A("ODA_TIPI")->SetAsString(Y.OdaTipi);
    // A missing date leaves the cell null instead of writing a zero date.
    if (Y.Giris.isValid())
      A("GIRIS_TARIHI")->SetAsDateTime(QDateTimeToDateTime(Y.Giris));
    if (Y.Gidis.isValid())
      A("GIDIS_TARIHI")->SetAsDateTime(QDateTimeToDateTime(Y.Gidis));
    A("YATAK_SAYISI")->SetAsInteger(1);
    A("KISI_SAYISI")->SetAsInteger(Y.KisiSayisi);
    A("BOS_YATAK")->SetAsInteger(Y.KisiSayisi > 0 ? 0 : 1);
    A("ODA_UCRETI")->SetAsFloat(Y.Ucret);
    if (Y.Rez > 0)
      A("BLREZKODU")->SetAsLargeInt(Y.Rez);
    MGunlukDoluluk->Post();
  }
  // 5.
  ToplamlariHesapla();
  // 6.
  MGunlukDoluluk->First();
  // The count is shown by itself when the main form's setting asks for it; otherwise the panel is
  // cleared, so the number of an earlier run does not stay there.
  if (AnaF && AnaF->PerfKayitSayisi())
    BtnKAYIT_SAYI->OnClick(BtnKAYIT_SAYI);
  else
    StatusBar1->Panels(1)->SetText(QString());
}

// Adds up the detail table in one pass, each row into its floor and into the hotel total. The pass
// leaves MGunlukDoluluk at its end, which is why Filtrele goes back to the first row afterwards.
void TF_GunlukDolulukF::ToplamlariHesapla() {
  struct TToplam {
    QString Ad;
    qint64 Yatak = 0, Kisi = 0, Bos = 0;
    double Ucret = 0;
  };
  // Floors stand in the order they are first met, while KatSirasi gives the index of a floor's
  // entry by its caption.
  QList<TToplam> Katlar;
  QHash<QString, int> KatSirasi;
  TToplam Genel{QStringLiteral("Genel Toplam")};
  for (MGunlukDoluluk->First(); !MGunlukDoluluk->Eof(); MGunlukDoluluk->Next()) {
    // The caption is also the grouping key: floor "1" becomes "1. Kat Toplam", and rooms with the
    // same KAT text fall into one total.
    const QString Ad = MGunlukDoluluk->FieldByName(QStringLiteral("KAT"))->AsString() + QStringLiteral(". Kat Toplam");
    auto I = KatSirasi.constFind(Ad);
    if (I == KatSirasi.constEnd()) {
      I = KatSirasi.insert(Ad, int(Katlar.size()));
      Katlar << TToplam{Ad};
    }
    // The address of the floor's entry is taken after the append above and used within this round
    // only, because a later append may move the list's items.
    for (TToplam *T : {&Katlar[*I], &Genel}) {
      T->Yatak += MGunlukDoluluk->FieldByName(QStringLiteral("YATAK_SAYISI"))->AsInteger();
      T->Kisi += MGunlukDoluluk->FieldByName(QStringLiteral("KISI_SAYISI"))->AsInteger();
      T->Bos += MGunlukDoluluk->FieldByName(QStringLiteral("BOS_YATAK"))->AsInteger();
      T->Ucret += MGunlukDoluluk->FieldByName(QStringLiteral("ODA_UCRETI"))->AsFloat();
    }
  }
  // Added last, so the hotel total is the bottom row.
  Katlar << Genel;
  MGenelToplam->Open();
  // The rate is guests per hundred places: 30 guests on 40 places give 30 * 100 / 40 = 75.
  for (const TToplam &T : Katlar) {
    MGenelToplam->Append();
    auto A = [this](const char *AAd) { return MGenelToplam->FieldByName(QString::fromLatin1(AAd)); };
    A("ISLEM_TURU")->SetAsString(T.Ad);
    A("TOPLAM_YATAKSAYISI")->SetAsLargeInt(T.Yatak);
    A("TOPLAM_KISISAYISI")->SetAsLargeInt(T.Kisi);
    A("TOPLAM_BOSYATAKSAYISI")->SetAsLargeInt(T.Bos);
    // No bed places: nothing to divide by, the rate is 0.
    A("DOLULUK_ORANI")->SetAsFloat(T.Yatak > 0 ? double(T.Kisi) * 100.0 / double(T.Yatak) : 0.0);
    A("TOPLAM_ODAUCRETI")->SetAsFloat(T.Ucret);
    MGenelToplam->Post();
  }
  MGenelToplam->First();
}

void TF_GunlukDolulukF::RezAc() {
  // A closed or empty table gives 0, which leads to the message below instead of a read from a row
  // that is not there.
  const qint64 Kod = MGunlukDoluluk->Active() && !MGunlukDoluluk->IsEmpty()
                         ? MGunlukDoluluk->FieldByName(QStringLiteral("BLREZKODU"))->AsLargeInt()
                         : 0;
  if (Kod > 0) {
    // The form pointer is tested again after the call, since the card may not have been opened.
    // The return below then leaves without the "no stay" message, because the row does have one.
    Genel::FormAc(K_RezKF);
    if (K_RezKF)
      K_RezKF->RezAc(double(Kod));
    return;
  }
  if (gDkZenvaraGenel)
    gDkZenvaraGenel->MesajBilgi(
        MGunlukDoluluk->Active() ? MGunlukDoluluk->FieldByName(QStringLiteral("ODAYATAK_NO"))->AsString() +
                                       QStringLiteral(" nolu odada rezervasyon kaydı bulunmamaktadır.")
                                 : QStringLiteral(" nolu odada rezervasyon kaydı bulunmamaktadır."),
        static_cast<std::uint16_t>(GenelMesajTipi),
        dynamic_cast<QWidget *>(FindComponent(QStringLiteral("ToolButtonKartiniAc"))));
}
