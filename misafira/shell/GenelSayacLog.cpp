// Unit Genel: document numbers (SayiDoldur, EvrakNoOlustur, SayacNoAl), the delete log
// (SilmeLoguYaz and the rules of the data module's DelLog_Ds), the e-document log
// (EFaturaLogYaz) and the text log of the online reservation channel (OnlineRezLogYaz).
#include "misafira/shell/GenelU.h"
#include "misafira/shell/GenelYardimci.h"

#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/data/ThreadStringListU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/core/general/SQLHelperU.h"
#include "misafira/shell/D_GenelU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/drivers/DbDriver.h"
#include "platform/rtl/SyncObjs.h"
#include "platform/rtl/SysUtils.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <memory>

using namespace DkGenel;
using Genel::Ic::GenelBilesen;
using Genel::Ic::VeriModulu;

namespace {

// Serialises the writers of the e-document log (the user-interface thread and the
// taxpayer-list thread).
TCriticalSection &EFaturaLogKilidi() {
  static TCriticalSection Kilit;
  return Kilit;
}

bool ArayuzThreadi() {
  QCoreApplication *App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}

// The engine's answer when another transaction changed the row first (or holds it in a
// no-wait transaction): the statement may run again.
bool SayacCakismasi(const QString &AMessage) {
  const QString M = AMessage.toLower();
  return M.contains(QLatin1String("update conflicts with concurrent update")) ||
         M.contains(QLatin1String("lock conflict")) || M.contains(QLatin1String("deadlock"));
}

// The probe of a counter row: a connection of its own to the same database whose lock
// waits are bounded (one per connection, owned by it).
TADConnection *SayacBeklemeBaglantisi(TADConnection *Connection) {
  const QString Ad = QStringLiteral("SayacBekleme_DB");
  auto *P = dynamic_cast<TADConnection *>(Connection->FindComponent(Ad));
  if (!P) {
    P = new TADConnection(Connection);
    P->SetName(Ad);
    P->LoginPrompt = false;
  }
  TStringList Params;
  for (int I = 0; I < Connection->Params()->Count(); ++I) {
    const QString L = Connection->Params()->Strings(I);
    if (!L.trimmed().startsWith(QLatin1String("LockTimeout"), Qt::CaseInsensitive))
      Params.Add(L);
  }
  Params.Add(QStringLiteral("LockTimeout=%1").arg(qMax(1, Genel::SayacBeklemeSuresi)));
  if (P->DriverName() != Connection->DriverName() || P->Params()->Text() != Params.Text()) {
    P->Close();
    P->SetDriverName(Connection->DriverName());
    P->Params()->Assign(&Params);
  }
  if (!P->Connected())
    P->Open();
  return P;
}

// Waits, at most SayacBeklemeSuresi seconds, until no other transaction holds the counter
// row: an update of the row to itself on the probe connection, rolled back at once. A
// holder that keeps it raises the message; one that commits meanwhile is waited past.
// Only Firebird connections are probed (their own lock waits are not bounded).
void SayacBekle(TADConnection *Connection, qint64 BlKodu, const QDeadlineTimer &Bitis) {
  const TADRDBMSKind Kind = Connection->RDBMSKind();
  if (Kind != mkFirebird && Kind != mkInterbase)
    return;
  TADConnection *P = SayacBeklemeBaglantisi(Connection);
  for (;;) {
    P->StartTransaction();
    try {
      P->ExecSQL(QStringLiteral("UPDATE SAYAC_TANIM SET OTONO=OTONO WHERE BLKODU=:B"), {BlKodu});
      P->Rollback();
      return;
    } catch (const DbDriver::EDbEngineError &E) {
      try {
        if (P->Connected() && P->InTransaction())
          P->Rollback();
      } catch (const std::exception &) {
      }
      if (!E.IsLockConflict())
        throw;
      constexpr int isc_lock_timeout = 335544510;
      if (E.ErrorCode == isc_lock_timeout || Bitis.hasExpired())
        throw Exception(Genel::SayacMesgulMesaji());
    }
  }
}

// Takes the number of the counter row BlKodu and raises the counter in one statement:
// committed at once with AKaydet (a concurrent taker then waits for the commit and takes
// the next number), else left in the connection's open transaction.
void SayacArttir(TDkGenelCmp *G, TADConnection *Connection, qint64 BlKodu, QString &Sonuc, bool AKaydet) {
  Sonuc = QStringLiteral("0");
  std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(Connection, QString(), false, G));
  Q->SQL()->SetText(QStringLiteral("UPDATE SAYAC_TANIM SET OTONO=COALESCE(OTONO,0)+1 WHERE BLKODU=:B "
                                   "RETURNING OLD.OTONO, BASEK, BSMKSAYI, SONEK"));
  // Bounded: the probe waits for another workstation's hold; a holder that commits just
  // before this statement makes it fail once more (its number went), and it runs again.
  const QDeadlineTimer Bitis(std::chrono::seconds(2 * qMax(1, Genel::SayacBeklemeSuresi)));
  for (;;) {
    SayacBekle(Connection, BlKodu, Bitis);
    try {
      G->TrsStart(Connection);
      Q->ParamByName(QStringLiteral("B"))->SetAsLargeInt(BlKodu);
      Q->ExecSQL();
      if (AKaydet)
        G->TrsCommit(Connection);
      break;
    } catch (const std::exception &E) {
      const auto *D = dynamic_cast<const DbDriver::EDbEngineError *>(&E);
      if (!(D ? D->IsLockConflict() : SayacCakismasi(ExceptionMessage(E))))
        throw;
      if (Bitis.hasExpired())
        throw Exception(Genel::SayacMesgulMesaji());
    }
  }
  TParam *OtoNo = Q->FindParam(QStringLiteral("OTONO"));
  if (!OtoNo || Q->RowsAffected() == 0)
    return; // the row went meanwhile
  auto Deger = [&Q](const char *AName) {
    TParam *P = Q->FindParam(QString::fromLatin1(AName));
    return P ? P->Value() : Variant();
  };
  const qint64 No = VarIsClear(OtoNo->Value()) ? 0 : qint64(OtoNo->Value().toDouble());
  QString Numara;
  Genel::EvrakNoOlustur(VarToStr(Deger("BASEK")), QString::number(No), int(VarToStr(Deger("BSMKSAYI")).toInt()),
                        QStringLiteral("SOL"), Numara);
  Sonuc = Numara + VarToStr(Deger("SONEK"));
}

// The key of the module's counter row read into AQuery (0 when the module has none).
qint64 SayacSatiri(TDkAdQuery *AQuery, const QString &Modul) {
  AQuery->Close();
  AQuery->SQL()->SetText(QStringLiteral("SELECT * FROM SAYAC_TANIM WHERE MODUL=:MODUL"));
  AQuery->ParamByName(QStringLiteral("MODUL"))->SetAsString(Modul);
  AQuery->Open();
  const qint64 BlKodu = AQuery->IsEmpty() ? 0 : AQuery->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
  AQuery->Close();
  return BlKodu;
}

// The insert of one e-document log row, built by AHelper (emptied first and afterwards).
QString EFaturaLogSql(TSQLHelper &AHelper, const QString &Mesaj, int LogTipi) {
  AHelper.Clear();
  AHelper.Add(TFieldClass::TStringField, QStringLiteral("BLKODU"), QStringLiteral("GEN_ID(EFATURA_LOG_GEN, 1)"),
              false);
  AHelper.Add(TFieldClass::TDateTimeField, QStringLiteral("TARIHI"), Variant(double(Now())));
  AHelper.Add(TFieldClass::TIntegerField, QStringLiteral("LOG_TIPI"), LogTipi);
  AHelper.Add(TFieldClass::TIntegerField, QStringLiteral("MODUL"), 4);
  AHelper.Add(TFieldClass::TStringField, QStringLiteral("MESAJ"), Mesaj.left(100));
  return AHelper.GetInsertSQL(QStringLiteral("EFATURA_LOG"), true);
}

} // namespace

namespace Genel {

// ---------------------------------------------------------------------------------------
// Document numbers

void SayiDoldur(int Width, long double Value, QString &Text) {
  Text = FloatToStr(double(Value));
  if (Width > 0 && Text.size() < Width)
    Text = QString(Width - Text.size(), QLatin1Char('0')) + Text;
}

void EvrakNoOlustur(const QString &SabitMetin, const QString &SayiMetni, int Basamak, const QString &Taraf,
                    QString &Sonuc) {
  qint64 Sayi = 0;
  if (!TryStrToInt64(Trim(SayiMetni), Sayi))
    Sayi = 0;
  QString Numara;
  SayiDoldur(Basamak, static_cast<long double>(Sayi), Numara);
  if (TDkGenelCmp::FUPEng(Taraf) == QLatin1String("SOL"))
    Sonuc = SabitMetin + Numara;
  else
    Sonuc = Numara + SabitMetin;
}

int SayacBeklemeSuresi = 5;

QString SayacMesgulMesaji() {
  return QStringLiteral("Belge numarası sayacı şu anda başka bir kullanıcının kaydı tarafından kullanılıyor; "
                        "kayıt yapılmadı. Lütfen biraz sonra tekrar deneyiniz.");
}

void SayacNoAl(const QString &Modul, QString &Sonuc, bool AKaydet) {
  TD_Genel *DM = VeriModulu();
  TDkZenvaraGenelCmp *G = GenelBilesen();
  // 1. The module's counter row (into the data module's scratch query).
  const qint64 BlKodu = SayacSatiri(DM->Genel_Q, Modul);
  // 2-3. Its number, and the counter raised, in one step.
  Sonuc = QStringLiteral("0");
  if (BlKodu > 0)
    SayacArttir(G, DM->Ana_DB, BlKodu, Sonuc, AKaydet);
}

void SayacNoAl(TADConnection *Connection, const QString &Modul, QString &Sonuc, bool AKaydet) {
  TDkZenvaraGenelCmp *G = GenelBilesen();
  std::unique_ptr<TDkAdQuery> Q(G->QueryCreate(Connection, QString(), false, G));
  const qint64 BlKodu = SayacSatiri(Q.get(), Modul);
  Sonuc = QStringLiteral("0");
  if (BlKodu > 0)
    SayacArttir(G, Connection, BlKodu, Sonuc, AKaydet);
}

// ---------------------------------------------------------------------------------------
// The delete log

void SilmeLoguYaz(TDataSet *DataSet, const QString &Tablo, const QString &Islem, const QString &Kodu,
                  const QString &Aciklama) {
  TD_Genel *DM = VeriModulu();
  TDkZenvaraGenelCmp *G = GenelBilesen();
  TDkAdQuery *Log = DM->DelLog_Ds;
  // 1. Opened empty in the transaction of the deleting dataset.
  Log->Close();
  if (auto *Q = dynamic_cast<TADQuery *>(DataSet); Q && Q->Transaction())
    Log->SetTransaction(Q->Transaction());
  G->SQLCalistir2(Log, QStringLiteral("SELECT * FROM DELETE_LOG WHERE BLKODU<0"));
  // 2. The row.
  Log->Append();
  auto Alan = [Log](const char *AName) { return Log->FieldByName(QString::fromLatin1(AName)); };
  Alan("ISLEM")->SetAsString(Islem);
  Alan("USERNAME")->SetAsString(G->LoginUserName);
  Alan("ADI")->SetAsString(G->LoginUserName);
  Alan("SOYADI")->SetAsString(G->LoginUserName);
  Alan("MAKINA_ADI")->SetAsString(G->GetMachine().left(15));
  Alan("TARIHI")->SetAsDateTime(DateOf(G->ServerDate));
  Alan("SAATI")->SetAsDateTime(TimeOf(G->ServerDate));
  Alan("KODU")->SetAsString(Kodu);
  Alan("TABLO")->SetAsString(Tablo);
  Alan("ACIKLAMA")->SetAsString(Trim(Aciklama));
  // 3. Saved: the key and the commit come from the rules of DelLog_Ds.
  Log->Post();
}

// ---------------------------------------------------------------------------------------
// The e-document log

void EFaturaLogYaz(const QString &Mesaj, int LogTipi) {
  // 1. One writer at a time.
  TCriticalSectionGuard Kilit(EFaturaLogKilidi());
  if (ArayuzThreadi()) {
    // 2-3. The program's statement builder and the hotel connection.
    TDkZenvaraGenelCmp *G = GenelBilesen();
    TD_Genel *DM = VeriModulu();
    std::unique_ptr<TSQLHelper> Yerel;
    TSQLHelper *Helper = gDkSQLHelper;
    if (!Helper) {
      Yerel = std::make_unique<TSQLHelper>();
      Helper = Yerel.get();
    }
    G->SQLCalistir1(DM->Ana_DB, EFaturaLogSql(*Helper, Mesaj, LogTipi), Variant(), true, true);
    return;
  }
  // 2-3. A background thread: neither the hotel connection nor the program's statement
  // builder of the user-interface thread; a connection and a builder of its own.
  TDkZenvaraGenelCmp *G = gDkZenvaraGenel2 ? gDkZenvaraGenel2 : gDkZenvaraGenel;
  if (!G)
    throw Exception(QStringLiteral("Programın genel bileşeni oluşturulmamış."));
  TDkAdConnection Baglanti;
  auto *Islem = new TADTransaction(&Baglanti);
  Islem->SetConnection(&Baglanti);
  Baglanti.SetTransaction(Islem);
  Baglanti.LoginPrompt = false;
  G->ConnectDatabaseT(gDkThreadDBParams, gDkThreadStrParams, &Baglanti,
                      gDkThreadDBParams->GetValue(QStringLiteral("Database")), true);
  TSQLHelper Helper;
  const QString Sql = EFaturaLogSql(Helper, Mesaj, LogTipi);
  std::unique_ptr<TDkAdQuery> Q(G->QueryCreateT(&Baglanti, QString(), false));
  Q->SQL()->SetText(Sql);
  if (!Islem->Active())
    Islem->StartTransaction();
  Q->ExecSQL();
  Islem->Commit();
  Q.reset();
  Baglanti.Close();
}

// ---------------------------------------------------------------------------------------
// The online channel's log

void OnlineRezLogYaz(int Tur, const QString &SinifAdi, const QString &MetodAdi, const QString &Metin) {
  OnlineRezLogYaz({{Tur, SinifAdi, MetodAdi, Metin}});
}

void OnlineRezLogYaz(const QList<TOnlineRezLogSatiri> &Satirlar) {
  if (Satirlar.isEmpty())
    return;
  TDkZenvaraGenelCmp *G = GenelBilesen();
  // 1. The folders.
  const QString Klasor = G->ProgramDizini() + QStringLiteral("OnlineOtelRezervasyon/");
  const QString Arsiv = Klasor + QStringLiteral("Arsiv/");
  if (!QDir().mkpath(Arsiv))
    throw EInOutError(QStringLiteral("\"%1\" klasörü oluşturulamadı.").arg(Arsiv));
  // 2. The log so far.
  const QString Dosya = Klasor + QStringLiteral("Log.txt");
  TStringList Log;
  if (QFile::exists(Dosya))
    Log.LoadFromFile(Dosya);
  const TDateTime Zaman = G->ServerDate;
  bool Degisti = false;
  for (const TOnlineRezLogSatiri &S : Satirlar) {
    // 3. The new line first.
    Log.Insert(0, QStringLiteral("%1 : %2 = %3.%4(%5)")
                      .arg(S.Tur == 1 ? QStringLiteral("Hata") : QStringLiteral("Bilgi"),
                           DateToStr(Zaman) + QLatin1Char(' ') + TimeToStr(Zaman), S.SinifAdi, S.MetodAdi, S.Metin));
    Degisti = true;
    // 4. Up to 499 lines stay in the log; the 500th moves them all to the archive. An
    // archive of the same minute is not overwritten: the new one takes the next free
    // number after its name.
    if (Log.Count() < 500)
      continue;
    const QString Ad = Arsiv + FormatDateTime(QStringLiteral("yyyymmddhhnn"), Zaman);
    QString Hedef = Ad + QStringLiteral(".txt");
    for (int N = 2; QFile::exists(Hedef); ++N)
      Hedef = Ad + QStringLiteral("_%1.txt").arg(N);
    Log.SaveToFile(Hedef);
    Log.Clear();
    Log.SaveToFile(Dosya);
    Degisti = false;
  }
  if (Degisti)
    Log.SaveToFile(Dosya);
}

} // namespace Genel

// ---------------------------------------------------------------------------------------
// Rules of the data module's delete log

void TD_Genel::DelLog_DsBeforePost(TDataSet *DataSet) {
  TField *Kod = DataSet->FieldByName(QStringLiteral("BLKODU"));
  // Inside the delete of a movement the key is read without committing what it wrote.
  if (MuhasebeIslemiVar() && Kod->IsNull())
    Kod->SetAsLargeInt(IslemKodu(QStringLiteral("DELETE_LOG_GEN")));
  else
    Genel()->NewKoduField(Ana_DB, Kod, QStringLiteral("DELETE_LOG_GEN"));
}

// Inside the delete of a movement the log row is written with it and committed by its save.
void TD_Genel::DelLog_DsAfterPost(TDataSet *DataSet) { MuhasebeKaydet(DataSet); }

void TD_Genel::DelLog_DsAfterDelete(TDataSet *DataSet) { Genel()->TrsCommitA(Ana_DB, {DataSet}, {}); }
