// Unit Genel: the identity notifications. The stay card queues its guests' check-in and
// check-out notifications in OTEL_AKBS; the tray program Tanitor, started from the program
// folder, delivers them and writes each row's result back. Misafira only adds rows.
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "misafira/shell/AnaFormU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ProgramFolder.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/win/Process.h"
#include "platform/win/Shell.h"

#include <QFileInfo>

#include <cmath>
#include <memory>

namespace Genel {

using DkGenel::TFieldClass;

namespace {

const QString CSatirSonu = QStringLiteral("\r\n");
// The window state a started program is shown in (shown normally).
constexpr int CShowNormal = 1;

// The guests of the stay (its only value, :BLRZKODU): the room of the stay, the guest's
// identity data and the stay's arrival and departure, each date joined with its time.
const QString CMisafirSql = QStringLiteral(
    "SELECT O.ODANO, M.N_TCKIMLIKNO, M.PAS_NO, M.ADI, M.SOYADI, M.N_BABAADI, M.N_ANAADI, M.N_DOGTAR,\r\n"
    "  M.N_DOGUMYERI, M.UYRUGU, M.PLAKA, M.CINSIYET,\r\n"
    "  CAST(CAST(R.GELIS_TARIHI AS DATE) || ' ' || CAST(R.GELIS_SAAT AS TIME) AS TIMESTAMP) AS GELIS_ZAMANI,\r\n"
    "  CAST(CAST(R.GIDIS_TARIHI AS DATE) || ' ' || CAST(R.GIDIS_SAAT AS TIME) AS TIMESTAMP) AS GIDIS_ZAMANI,\r\n"
    "  M.N_MEDENIHAL\r\n"
    "FROM REZERVASYON R\r\n"
    "JOIN MUSTERI M ON M.BLKODU IN (SELECT RM.BLMUSTERIKODU FROM REZERVASYON_MUSTERI RM\r\n"
    "  WHERE RM.BLREZERVASYONKODU=R.BLRZKODU)\r\n"
    "LEFT JOIN ODA_KAYIT O ON O.ODABLKODU=R.ODAKODU\r\n"
    "WHERE R.BLRZKODU=:BLRZKODU");

// A text as the queue row gets it: line breaks as blanks (as the statement builder writes
// them) and no blanks around it.
QString YazilacakMetin(TField *Alan) {
  QString S = Alan->AsString();
  S.replace(QLatin1String("\r\n"), QLatin1String(" "));
  S.replace(QLatin1Char('\r'), QLatin1Char(' '));
  S.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return S.trimmed();
}

// One guest of the query as it goes into the queue.
struct TMisafir {
  QString OdaNo, TcNo, BelgeNo, Adi, Soyadi, BabaAdi, AnneAdi, DogumYeri, UlkeKodu, Plaka;
  double DogumTarihi = 0, GirisZamani = 0, CikisZamani = 0;
  bool DogumTarihiBos = true, GirisBos = true, CikisBos = true;
  int Cinsiyet = 0, MedeniHal = 0;
};

TMisafir MisafirOku(TDataSet *Q) {
  auto Alan = [Q](const char *AAd) { return Q->FieldByName(QString::fromLatin1(AAd)); };
  TMisafir M;
  M.OdaNo = YazilacakMetin(Alan("ODANO"));
  M.TcNo = YazilacakMetin(Alan("N_TCKIMLIKNO"));
  M.BelgeNo = YazilacakMetin(Alan("PAS_NO"));
  M.Adi = YazilacakMetin(Alan("ADI"));
  M.Soyadi = YazilacakMetin(Alan("SOYADI"));
  M.BabaAdi = YazilacakMetin(Alan("N_BABAADI"));
  M.AnneAdi = YazilacakMetin(Alan("N_ANAADI"));
  M.DogumYeri = YazilacakMetin(Alan("N_DOGUMYERI"));
  M.UlkeKodu = YazilacakMetin(Alan("UYRUGU"));
  M.Plaka = YazilacakMetin(Alan("PLAKA"));
  M.DogumTarihiBos = Alan("N_DOGTAR")->IsNull();
  M.DogumTarihi = M.DogumTarihiBos ? 0 : Alan("N_DOGTAR")->AsDateTime();
  // A stay without an arrival (or departure) time has no timestamp.
  M.GirisBos = Alan("GELIS_ZAMANI")->IsNull();
  M.GirisZamani = M.GirisBos ? 0 : Alan("GELIS_ZAMANI")->AsDateTime();
  M.CikisBos = Alan("GIDIS_ZAMANI")->IsNull();
  M.CikisZamani = M.CikisBos ? 0 : Alan("GIDIS_ZAMANI")->AsDateTime();
  // An empty gender or marital status counts as 0.
  M.Cinsiyet = Alan("CINSIYET")->IsNull() ? 0 : Alan("CINSIYET")->AsInteger();
  M.MedeniHal = Alan("N_MEDENIHAL")->IsNull() ? 0 : Alan("N_MEDENIHAL")->AsInteger();
  return M;
}

// The label of what the guest lacks ("" when nothing). Each failing check replaces the
// label with its own, so the last one stands; every label ends with a line break.
QString EksikBilgi(const TMisafir &M) {
  QString Etiket;
  auto Kontrol = [&Etiket](bool AEksik, const QString &AEtiket) {
    if (AEksik)
      Etiket = AEtiket + CSatirSonu;
  };
  Kontrol((M.TcNo + M.BelgeNo).trimmed().isEmpty(), QStringLiteral("T.C. Kimlik No veya Belge No"));
  Kontrol(M.OdaNo.isEmpty(), QStringLiteral("Oda No"));
  Kontrol(M.UlkeKodu.isEmpty(), QStringLiteral("Ülke Kodu"));
  // A foreign guest with a document number is notified with the full identity.
  if (M.UlkeKodu != QLatin1String("TC") && !M.BelgeNo.isEmpty()) {
    Kontrol(M.Adi.isEmpty(), QStringLiteral("Adı"));
    Kontrol(M.Soyadi.isEmpty(), QStringLiteral("Soyadı"));
    Kontrol(M.DogumTarihiBos, QStringLiteral("Doğum Tarihi"));
    Kontrol(M.DogumYeri.isEmpty(), QStringLiteral("Doğum Yeri"));
    Kontrol(M.Cinsiyet != 0 && M.Cinsiyet != 1, QStringLiteral("Cinsiyeti"));
    Kontrol(M.GirisBos, QStringLiteral("Giriş Tarihi"));
    Kontrol(M.CikisBos, QStringLiteral("Çıkış Tarihi"));
  }
  // The guest card keeps these wider than the queue: a longer value would fail the whole
  // batch, so the guest is refused here with the column's limit.
  auto Uzunluk = [&Kontrol](const QString &ADeger, int ASinir, const QString &AAd) {
    Kontrol(ADeger.size() > ASinir, AAd + QStringLiteral(" (en fazla %1 karakter)").arg(ASinir));
  };
  Uzunluk(M.TcNo, 11, QStringLiteral("T.C. Kimlik No"));
  Uzunluk(M.BabaAdi, 20, QStringLiteral("Baba Adı"));
  Uzunluk(M.AnneAdi, 20, QStringLiteral("Anne Adı"));
  Uzunluk(M.DogumYeri, 20, QStringLiteral("Doğum Yeri"));
  Uzunluk(M.Plaka, 10, QStringLiteral("Plaka"));
  return Etiket;
}

// The result code of a row of the guest already queued for this stay and operation (-1
// when there is none); by room when the guest has one, and by identity number, else by
// document number. Rows of every result count.
int OncekiKayit(TDkAdQuery *Q, qint64 BlRzKodu, bool Giris, const TMisafir &M) {
  Q->Close();
  Q->SQL()->Clear();
  Q->SQL()->Add(QStringLiteral("SELECT ISLEM_SONUC FROM OTEL_AKBS"));
  Q->SQL()->Add(QStringLiteral("WHERE BLREZERVASYONKODU=:BLRZKODU AND ISLEM_TURU=:ISLEM_TURU"));
  if (!M.OdaNo.isEmpty())
    Q->SQL()->Add(QStringLiteral("AND ODA_NO=:ODA_NO"));
  if (!M.TcNo.isEmpty())
    Q->SQL()->Add(QStringLiteral("AND TC_NO=:TC_NO"));
  else if (!M.BelgeNo.isEmpty())
    Q->SQL()->Add(QStringLiteral("AND BELGE_NO=:BELGE_NO"));
  Q->ParamByName(QStringLiteral("BLRZKODU"))->SetAsLargeInt(BlRzKodu);
  Q->ParamByName(QStringLiteral("ISLEM_TURU"))->SetAsInteger(Giris ? 1 : 2);
  if (!M.OdaNo.isEmpty())
    Q->ParamByName(QStringLiteral("ODA_NO"))->SetAsString(M.OdaNo);
  if (!M.TcNo.isEmpty())
    Q->ParamByName(QStringLiteral("TC_NO"))->SetAsString(M.TcNo);
  else if (!M.BelgeNo.isEmpty())
    Q->ParamByName(QStringLiteral("BELGE_NO"))->SetAsString(M.BelgeNo);
  Q->Open();
  const int Sonuc = Q->IsEmpty() ? -1 : Q->FieldByName(QStringLiteral("ISLEM_SONUC"))->AsInteger();
  Q->Close();
  return Sonuc;
}

// The queue row of the guest: a new key, the guest's values, pending (ISLEM_SONUC 0).
QString KuyrukInsert(TSQLHelper &H, qint64 BlRzKodu, bool Giris, const TMisafir &M) {
  const auto Metin = TFieldClass::TStringField;
  const auto Tarih = TFieldClass::TDateField;
  const auto Kucuk = TFieldClass::TSmallintField;
  // The DATE columns take the day only.
  auto Gun = [](bool ABos, double AZaman) { return ABos ? Variant() : Variant(std::floor(AZaman)); };
  H.Clear();
  H.Add(Metin, QStringLiteral("BLKODU"), QStringLiteral("GEN_ID(OTEL_AKBS_GEN, 1)"), false);
  H.Add(TFieldClass::TLargeIntField, QStringLiteral("BLREZERVASYONKODU"), BlRzKodu);
  H.Add(Metin, QStringLiteral("ODA_NO"), M.OdaNo);
  H.Add(Metin, QStringLiteral("TC_NO"), M.TcNo);
  H.Add(Metin, QStringLiteral("BELGE_NO"), M.BelgeNo);
  H.Add(Metin, QStringLiteral("ADI"), M.Adi);
  H.Add(Metin, QStringLiteral("SOYADI"), M.Soyadi);
  H.Add(Metin, QStringLiteral("BABA_ADI"), M.BabaAdi);
  H.Add(Metin, QStringLiteral("ANNE_ADI"), M.AnneAdi);
  H.Add(Tarih, QStringLiteral("DOGUM_TARIHI"), Gun(M.DogumTarihiBos, M.DogumTarihi));
  H.Add(Metin, QStringLiteral("DOGUM_YERI"), M.DogumYeri);
  H.Add(Kucuk, QStringLiteral("CINSIYET"), M.Cinsiyet);
  H.Add(Tarih, QStringLiteral("GIRIS_TARIHI"), Gun(M.GirisBos, M.GirisZamani));
  H.Add(Tarih, QStringLiteral("CIKIS_TARIHI"), Gun(M.CikisBos, M.CikisZamani));
  H.Add(Metin, QStringLiteral("ULKE_KODU"), M.UlkeKodu);
  H.Add(Metin, QStringLiteral("PLAKA"), M.Plaka);
  H.Add(Metin, QStringLiteral("SUBE_KODU"), QString());
  H.Add(Kucuk, QStringLiteral("MEDENI_HALI"), M.MedeniHal);
  H.Add(Kucuk, QStringLiteral("ISLEM_TURU"), Giris ? 1 : 2);
  H.Add(Kucuk, QStringLiteral("ISLEM_SONUC"), 0);
  H.Add(Metin, QStringLiteral("ISLEM_MESAJ"), QString());
  return H.GetInsertSQL(QStringLiteral("OTEL_AKBS"), true);
}

} // namespace

void AKBSIslemSonucMetni(int Kod, QString &Metin) {
  switch (Kod) {
  case 0: Metin = QStringLiteral("AKBS İşlemi yapılmadı."); break;
  case 1: Metin = QStringLiteral("AKBS Giriş işlemi başarılı."); break;
  case 2: Metin = QStringLiteral("AKBS Çıkış işlemi başarılı."); break;
  case 3: Metin = QStringLiteral("AKBS Çıkış işlemi hatalı."); break;
  case 4: Metin = QStringLiteral("AKBS Giriş işlemi hatalı."); break;
  case 5: Metin = QStringLiteral("Kullanıcı tarafından silindi."); break;
  default: break;
  }
}

bool ProgramCalisiyorMu(const QString &DosyaAdi) {
  if (DosyaAdi.isEmpty())
    return false;
  // Programs are asked for by their Windows file name ("Tanitor.exe"); here a program's
  // file has no extension, so a trailing ".exe" is not part of the name compared.
  QString Aranan = DosyaAdi.toUpper();
  if (Aranan.endsWith(QLatin1String(".EXE")) && Aranan.size() > 4)
    Aranan.chop(4);
  QList<TProcessEntry> Surecler;
  if (!ProcessSnapshot(Surecler))
    return false;
  // Only the user's own programs count: another user's copy on the same machine (a
  // terminal server) delivers nothing of this user's.
  const qint64 Kullanici = CurrentUserId();
  for (const TProcessEntry &S : Surecler) {
    if (S.ProcessID == 0 || S.Uid != Kullanici)
      continue;
    if (S.ExeFile.toUpper() == Aranan)
      return true;
  }
  return false;
}

QString TanitorDosyasi() { return FindFileIgnoringCase(ProgramFolder(), QStringLiteral("Tanitor")); }

bool TanitorCalistir() {
  const QString Program = TanitorDosyasi();
  // A file that is not a program would be opened as a document, without the parameters.
  const QFileInfo Bilgi(Program);
  if (!Bilgi.isFile() || !Bilgi.isExecutable())
    return false;
  return ShellExecuteEx(Program, QStringLiteral("-misafira -") + ProgramSurumu(), CShowNormal, QStringLiteral("open"));
}

bool AKBSAktar(bool Giris, qint64 BlRzKodu) {
  TDkZenvaraGenelCmp *G = Ic::GenelBilesen();
  TD_Genel *DM = Ic::VeriModulu();

  // 1. The stay's guests, in the database's order.
  std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(DM->Ana_DB, QString(), false, G));
  Q->SQL()->SetText(CMisafirSql);
  Q->ParamByName(QStringLiteral("BLRZKODU"))->SetAsLargeInt(BlRzKodu);
  Q->Open();
  std::vector<TMisafir> Misafirler;
  for (Q->First(); !Q->Eof(); Q->Next())
    Misafirler.push_back(MisafirOku(Q.get()));
  Q.reset();
  // A stay without guests has nothing to notify.
  if (Misafirler.empty())
    return false;

  // 2-3. The first guest with missing data stops it all.
  for (const TMisafir &M : Misafirler) {
    const QString Etiket = EksikBilgi(M);
    if (!Etiket.isEmpty()) {
      G->MesajBilgi(Etiket + CSatirSonu + QStringLiteral("Konaklayan müşterilere ait eksik bilgiler var.") +
                        CSatirSonu + QStringLiteral("Lütfen Bilgilerini kontrol ediniz."),
                    1);
      return false;
    }
  }

  // 4. Tanitor delivers the rows; offer to start it. The rows are queued whatever happens.
  if (!ProgramCalisiyorMu(QStringLiteral("Tanitor.exe")) &&
      G->MesajYESNO(QStringLiteral("Vevor iduvov izodadar programı çalışmıyor.\r\nÇalıştırmak İster misiniz?"),
                    MB_DEFBUTTON2, MB_ICONQUESTION) == IDYES) {
    if (QFileInfo(TanitorDosyasi()).isFile())
      TanitorCalistir();
    else
      G->MesajBilgi(QStringLiteral("Tanitor Programı Bulunamadı."), 1);
  }

  // 5. A guest already queued for check-in is listed instead; a check-out is queued again.
  std::unique_ptr<TSQLHelper> YerelYardimci;
  TSQLHelper *Yardimci = gDkSQLHelper;
  if (!Yardimci) {
    YerelYardimci = std::make_unique<TSQLHelper>();
    YerelYardimci->SetDkGenel(G);
    Yardimci = YerelYardimci.get();
  }
  TStringList Insertler;
  QString Mukerrerler;
  for (const TMisafir &M : Misafirler) {
    const int Onceki = OncekiKayit(DM->Genel_Q, BlRzKodu, Giris, M);
    if (Onceki >= 0 && Giris) {
      QString Durum;
      AKBSIslemSonucMetni(Onceki, Durum);
      Mukerrerler += M.Adi + QLatin1Char(' ') + M.Soyadi + QStringLiteral(" - ") + Durum + CSatirSonu;
      continue;
    }
    Insertler.Add(KuyrukInsert(*Yardimci, BlRzKodu, Giris, M));
  }

  // 6. Every row in one script and one commit: a failing row takes the batch back.
  bool Sonuc = false;
  if (Insertler.Count() > 0) {
    try {
      Sonuc = G->SQLCalistirScr(DM->Ana_DB, {&Insertler}, false, QStringLiteral(";"));
      if (Sonuc)
        G->TrsCommit(DM->Ana_DB);
    } catch (const std::exception &E) {
      Sonuc = false;
      G->TrsRollBack(DM->Ana_DB);
      G->MesajBilgi(QStringLiteral("Programda bir hatayla karşılaşıldı!..") + CSatirSonu + ExceptionMessage(E),
                    G->MesajTipi);
    }
    if (Sonuc && AnaF && AnaF->DkAnalyzerClient && AnaF->DkAnalyzerClient->Counter())
      AnaF->DkAnalyzerClient->AddLogCounter(QStringLiteral("AKBS_GONDERIM"), 1);
  }

  // 7. The guests queued before, after the rest went into the queue.
  if (!Mukerrerler.isEmpty() && Giris)
    G->MesajBilgi(Mukerrerler + CSatirSonu + QStringLiteral("Yukarıdaki misafirler AKBS sistemine daha önce "
                                                            "aktarılmıştır.") +
                      CSatirSonu,
                  G->MesajTipi);
  return Sonuc;
}

} // namespace Genel
