#pragma once
// TOdalarDurum: the room status engine of the front office. It reads the rooms of ODA_KAYIT
// with their beds, attaches the guest lines of REZERVASYON_MUSTERI with their stays' dates,
// derives the state text of every bed and keeps the result as a list of room records. From
// that list it fills the caller's memory dataset, the caller's icon view (one item per
// room, grouped by floor) and a tree of a room's guests, and it paints the occupancy chart
// of days against beds. It also lists the guests present in a time window.
//
// Every form that shows rooms makes its own instance, hands it its memory dataset (and
// icon view) and frees it with the form. Everything runs on the user-interface thread, on
// the data module's hotel connection Ana_DB and its transaction.
//
// The bed texts "Boş", " Dolu" (one leading blank), "1 Dolu", "Dolu" and "Rezerve" are
// what the windows compare (after trimming).
//
// List rows are one row for each guest line of a room that lies in a bed of the room (with
// the bed's state), and one row for a room without such a line: the rack's list and the
// room-state list print every guest of a room.
#include "platform/rtl/TObject.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <cstdint>
#include <vector>

class TDataSet;
class TDkAdQuery;
class TEasyListview;
class TField;
class TImage;
class TStringList;
class TTreeView;

namespace OdaDurumClass {
// How a load selects rooms and guest lines, and how it fills the memory dataset.
enum TListelemeTuru {
  lstNormal,            // every room; lines checked in or reserved; list rows
  lstDoluOdalar,        // rooms with a checked-in line; those lines; list rows
  lstBosOdalar,         // rooms without a checked-in or reserved line; list rows
  lstRezerveliOdalar,   // rooms with a reserved line; those lines; list rows
  lstFilitreli,         // rooms matching the filter of GrafikEasy; list rows
  lstTarihAraligiYatay, // every room; lines of the time window; bed columns
  lstTarihAraligiDusey, // every room; lines of the time window; list rows
};
} // namespace OdaDurumClass

// One guest line of a room.
struct TMusteri {
  std::int64_t BLKodu = 0;            // REZERVASYON_MUSTERI.BLKODU
  std::int64_t BLREZERVASYONKODU = 0; // the stay
  std::int64_t BLMusteriKodu = 0;     // the guest (MUSTERI.BLKODU)
  std::int16_t Bloke = 0;             // 1: the line blocks the room (0 for a cancelled line)
  std::int16_t OdaSahibi = 0;         // 1: room holder
  std::int16_t YatakNo = 0;           // YATAKTIP as read (bed 1..10; 0 when empty)
  QString MusteriAdSoyad;             // ADI + " " + SOYADI, or "KAYITLI MÜŞTERİ YOK"
  // The stay's arrival and departure as the dataset writes them (short date, long time;
  // empty when null).
  QString GelisTarihi, GelisSaati, GidisTarihi, GidisSaati;
  std::int32_t Durum = 0; // 0 checked in, 1 checked out, 2 reserved, 3 cancelled
  // The typed values behind the texts (null when the column is).
  QDate GelisGunu, GidisGunu;
  QTime GelisZamani, GidisZamani;
};

// Ten values, one per bed, indexed 1..10.
template <typename T> struct TYatakDizisi {
  T Degerler[10]{};
  T &operator[](int ANo) { return Degerler[ANo - 1]; }
  const T &operator[](int ANo) const { return Degerler[ANo - 1]; }
};

// The beds of a room, indexed 1..10.
struct TYatak {
  TYatakDizisi<bool> YatakTanimli;      // the bed exists (YTIPn is '1')
  TYatakDizisi<QString> YatakCesit;     // "Tek", "Çift", "" (other kind), "Yok" (no bed)
  TYatakDizisi<QString> YatakDoluBos;   // "Boş", " Dolu", "1 Dolu", "Dolu" or "Rezerve"
  TYatakDizisi<QString> Musteri;        // name of the last line placed in the bed, "-" for none
  TYatakDizisi<std::int32_t> KacKisiYatiyor; // lines placed in the bed
};

// One room.
struct TOdalar {
  std::int64_t BLKODU = 0; // ODA_KAYIT.ODABLKODU
  long double Fiyat = 0;   // not filled by the engine
  QString OdaNo, OdaTip, Telefon;
  std::int32_t Kat = 0;
  TYatak Yatak;
  std::vector<TMusteri> Musteri;   // the lines loaded for the room, in query order
  std::int32_t OdadaKalanSayisi = 0; // lines loaded for the room
  bool Temiz = false;                // TDURUM = 0
  bool Arizali = false;              // ARIZALI = 1
  std::int16_t BlokeAktif = 0;       // ODA_KAYIT.BLOKEAKTIF
  bool OdaBlokeli = false;           // some loaded line has BLOKE = 1
};
using POdalar = TOdalar *;

// A stay key handed to a tree node.
using TBLRzvKodu = std::int64_t *;

class TOdalarDurum : public TObject {
public:
  // Mode lstNormal, the window today from now to now, the chart colours $FF8080 (full),
  // $FFFFFF (empty) and $008080 (no bed). The queries run on D_Genel->Ana_DB.
  TOdalarDurum();
  ~TOdalarDurum() override;
  QString ClassName() const override { return QStringLiteral("TOdalarDurum"); }

  // Loads in the mode with no filter; KirliGizle keeps only clean rooms, ArizaliGizle only
  // rooms without a fault. BlokeGizle does not change the selection.
  void GetOdaDurumBilgi(bool BlokeGizle, bool KirliGizle, bool ArizaliGizle,
                        OdaDurumClass::TListelemeTuru ListelemeTuru);
  // Loads in the mode; the filter (used by lstFilitreli only): each text that is not blank
  // selects ODANO, ODA_TIP, the lowest and the highest floor; Temizlik and Arizali 0 or 1
  // select that TDURUM or ARIZALI value, any other value selects none.
  void GrafikEasy(OdaDurumClass::TListelemeTuru ListelemeTuru, const QString &OdaNo, const QString &OdaTip,
                  const QString &KatNo1, const QString &KatNo2, std::int16_t Temizlik, std::int16_t Arizali);
  // The first loaded room with this number (exactly), or the loaded room with this key;
  // nullptr when none. The records live until the next load.
  POdalar GetOdaBilgi(const QString &AOdaNo) const;
  POdalar GetOdaBilgi(std::int64_t BLKodu) const;
  // Adds the tree of every loaded room; clears the tree and adds the tree of one room.
  void FillJvTreeView(TTreeView *TreeView);
  void ShowTreeViewItem(TTreeView *TreeView, POdalar OdalarPointer);
  // Paints the occupancy chart of the loaded rooms from BasTarih to BitTarih (both days
  // included): day header, room labels, bed cells.
  void TakvimCiz(double BasTarih, double BitTarih, TImage *ImageTakvim, TImage *ImageOdalar, TImage *ImageYatak);
  // Which chart cells are occupied: a bed of a loaded room on a day when one of its lines
  // (checked in, checked out or reserved) has a stay from an arrival date on or before the
  // day to a departure date on or after it. TakvimCiz paints from it.
  struct TDoluluk {
    int OdaSayisi = 0, GunSayisi = 0;
    // room (list order), bed 1..10, day 0.. (0 for the first day)
    std::vector<unsigned char> Hucreler;
    bool Dolu(int AOda, int AYatak, int AGun) const {
      return Hucreler[(size_t(AOda) * 10 + size_t(AYatak - 1)) * size_t(GunSayisi) + size_t(AGun)] != 0;
    }
  };
  TDoluluk YatakDoluluklari(double BasTarih, double BitTarih);
  // Opens QMisafirListesi on the guest lines present in the window.
  void GetMisafirler(double AKZaman, double ABZaman);

  // The distinct room keys of the guest lines of a kind, joined by "," ("0" when none, so
  // that IN (0) matches no room and NOT IN (0) every room):
  // 0 all lines, 1 checked in, 2 checked out, 3 reserved, 4 and 7 checked in or reserved,
  // 5 cancelled, 6 checked out or cancelled, 8 blocking and not cancelled, 9 not blocking.
  QString OdaKodListesi(int AKind);

  // The caller's dataset (not owned) and icon view (not owned).
  TDataSet *MemoryDataTable() const { return FMemoryDataTable; }
  void SetMemoryDataTable(TDataSet *AValue) { FMemoryDataTable = AValue; }
  TEasyListview *EasyListView() const { return FEasyListView; }
  void SetEasyListView(TEasyListview *AValue) { FEasyListView = AValue; }
  // The time window of the window modes (date of GelisTarihi with the time of GelisSaat to
  // date of GidisTarihi with the time of GidisSaat); GelisTarihi is also the instant a
  // checked-out line must have left after to keep its bed occupied.
  double GelisTarihi() const { return FGelisTarihi; }
  void SetGelisTarihi(double AValue) { FGelisTarihi = AValue; }
  double GelisSaat() const { return FGelisSaat; }
  void SetGelisSaat(double AValue) { FGelisSaat = AValue; }
  double GidisTarihi() const { return FGidisTarihi; }
  void SetGidisTarihi(double AValue) { FGidisTarihi = AValue; }
  double GidisSaat() const { return FGidisSaat; }
  void SetGidisSaat(double AValue) { FGidisSaat = AValue; }
  // A room type every mode keeps to when not blank.
  QString OdaTipi() const { return FOdaTipi; }
  void SetOdaTipi(const QString &AValue) { FOdaTipi = AValue; }
  // The mode of the last load.
  OdaDurumClass::TListelemeTuru ListeTuru() const { return FListeTuru; }
  void SetListeTuru(OdaDurumClass::TListelemeTuru AValue) { FListeTuru = AValue; }
  // Chart colours ($BBGGRR).
  std::uint32_t DoluCizelgeRenk() const { return FDoluCizelgeRenk; }
  void SetDoluCizelgeRenk(std::uint32_t AValue) { FDoluCizelgeRenk = AValue; }
  std::uint32_t BosCizelgeRenk() const { return FBosCizelgeRenk; }
  void SetBosCizelgeRenk(std::uint32_t AValue) { FBosCizelgeRenk = AValue; }
  std::uint32_t YatakYokCizelgeRenk() const { return FYatakYokCizelgeRenk; }
  void SetYatakYokCizelgeRenk(std::uint32_t AValue) { FYatakYokCizelgeRenk = AValue; }

  // The rooms of the last load, in room-query order.
  const QList<POdalar> &Odalar() const { return FPointerSayaciList; }
  // Guest lines placed during the last load.
  int MusteriDiziCount() const { return FMusteriDiziCount; }

  // Floor number text = icon-view group, rebuilt at each load.
  TStringList *GruplarListesi = nullptr;
  // The result of GetMisafirler, read by the caller.
  TDkAdQuery *QMisafirListesi = nullptr;

  // Width of a chart day column and height of a bed row.
  static constexpr int GunGenisligi = 50;
  static constexpr int YatakYuksekligi = 25;
  static constexpr int OdaYuksekligi = 10 * YatakYuksekligi;

private:
  // The room query of a mode, with its parameters set.
  struct TOdaFiltresi {
    bool KirliGizle = false, ArizaliGizle = false, Filtreli = false;
    QString OdaNo, OdaTip, KatNo1, KatNo2;
    std::int16_t Temizlik = -1, Arizali = -1;
  };
  void OdaSorgusuOlustur(const TOdaFiltresi &AFiltre);
  void OdalariYukle();
  void OdalariSerbestBirak();
  // The beds of a room from the room query's YTIPn and YCESITn fields (n = 1..10).
  void YataklariHazirla(POdalar AOda, TField *const *AYTip, TField *const *AYCesit);
  // The guest lines of every loaded room, by state (state modes) or by window.
  void MisafirleriYukle();
  void MisafirleriAraliktaYukle();
  void MisafirSatirlariniYerlestir(bool AGelisSirasi);
  void MisafirEkle(POdalar AOda, TMusteri AMusteri);
  QString DoluMetni(const TYatak &AYatak, int ABed) const;
  void ListeyeAktar();
  void YatakSutunlarinaAktar();
  void OdaOgesiEkle();
  void OdaAgaciEkle(TTreeView *TreeView, POdalar AOda);
  bool KatGruplu() const;

  POdalar FOdalarPointer = nullptr;
  QList<POdalar> FPointerSayaciList;
  TDkAdQuery *FQOdaKayit = nullptr;
  TDkAdQuery *FQMusteri = nullptr;
  TDkAdQuery *FQKullanAt = nullptr;
  TBLRzvKodu FBLRzvKodu = nullptr;
  QList<TBLRzvKodu> FBLRzvPointerList;
  int FMusteriDiziCount = 0;
  TDataSet *FMemoryDataTable = nullptr;
  TEasyListview *FEasyListView = nullptr;
  double FGelisSaat = 0, FGidisTarihi = 0, FGelisTarihi = 0, FGidisSaat = 0;
  QString FOdaTipi;
  OdaDurumClass::TListelemeTuru FListeTuru = OdaDurumClass::lstNormal;
  std::uint32_t FDoluCizelgeRenk = 0xFF8080;
  std::uint32_t FBosCizelgeRenk = 0xFFFFFF;
  std::uint32_t FYatakYokCizelgeRenk = 0x008080;
};
