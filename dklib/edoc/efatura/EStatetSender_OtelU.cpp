/*
 * Sends a hotel invoice row to the integrator as an e-invoice or e-archive document and serves the
 * follow-up calls for status, PDF and manual confirmation. SendInovice runs Gonder and stores the
 * reason of a failure on the row. Gonder logs in, builds the document, holds the row on a second
 * connection, asks about a UUID from an earlier attempt, posts, and ends the hold before it
 * fetches the PDF. The steps share state through FEFatura, whose document and GUID are those of
 * the last ExportXML. SetComponent has to run before the other operations.
 */
#include "dklib/edoc/efatura/EStatetSender_OtelU.h"

#include "dklib/core/data/DkAdQueryU.h"
#include "dklib/core/general/DkGenelU.h"
#include "dklib/dkmailer/DkAnalyzerClient2U.h"
#include "dklib/edoc/efatura/DkEFaturaU.h"
#include "dklib/edoc/efatura/DkEFatura_OtelU.h"
#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#ifndef MISAFIRA_GIB_IHRACAT_POSTA_KUTUSU
// The build may define its own alias; it must be a string literal, because QStringLiteral wraps
// the macro below.
#define MISAFIRA_GIB_IHRACAT_POSTA_KUTUSU "urn:mail:ihracatpk@gtb.gov.tr"
#endif
#ifndef MISAFIRA_GIB_YOLCU_POSTA_KUTUSU
#define MISAFIRA_GIB_YOLCU_POSTA_KUTUSU "urn:mail:yolcuberaberpk@gtb.gov.tr"
#endif

using namespace DkEFaturaU;
using namespace EStatetSender_OtelU;

namespace {

// These texts also serve as identifiers. SendInovice compares a failure's Mesaj with
// CSenderFaturaYok, CSenderGonderilmis and CSenderGonderiliyor to decide whether to write on the
// row, so return those three unaltered: with detail appended, a refusal would count as an ordinary
// failure.
const QString CSenderFaturaYok = QStringLiteral("Fatura bulunamadı.");
const QString CSenderSonucYok = QStringLiteral("Entegerasyon servisi sonuç bulamadı.");
const QString CSenderGonderilmis = QStringLiteral("Bu fatura daha önce gönderilmiş; yeniden gönderilmedi.");
const QString CSenderGonderiliyor =
    QStringLiteral("Bu fatura şu anda başka bir kullanıcı tarafından gönderiliyor; gönderilmedi.");
const QString CSenderUlasmis =
    QStringLiteral("Fatura entegratöre daha önce ulaşmış; yeniden gönderilmedi, entegratördeki durumu kaydedildi.");
const QString CSenderSorgulanamadi =
    QStringLiteral("Faturanın entegratördeki durumu sorgulanamadı; iki kez gönderilmemesi için fatura "
                   "gönderilmedi. Lütfen daha sonra tekrar deneyiniz.");
const QString CSenderYazilamadi =
    QStringLiteral("Fatura gönderildi, ancak sonucu veritabanına yazılamadı; faturanın durumu bir sonraki "
                   "gönderim denemesinde entegratörden sorgulanacaktır.");

QString SenderStr(TDataSet *ADataSet, const char *AField) {
  return ADataSet->FieldByName(QString::fromLatin1(AField))->AsString();
}
int SenderInt(TDataSet *ADataSet, const char *AField) {
  return ADataSet->FieldByName(QString::fromLatin1(AField))->AsInteger();
}
// For a column the table may lack: a missing field gives an empty string here.
QString SenderOptional(TDataSet *ADataSet, const char *AField) {
  TField *F = ADataSet->FindField(QString::fromLatin1(AField));
  return F ? F->AsString() : QString();
}

// A document UUID is a file name only in its 8-4-4-4-12 form.
bool SenderGUIDFileName(const QString &AGUID) { return DkEGenelU::IsGUIDText(AGUID); }
QString SenderGUIDMessage(const QString &AGUID) {
  return QStringLiteral("Belge numarası dosya adı olarak kullanılamıyor : ") + AGUID;
}

// Exception carries its text as a QString, which is taken as it is; what() of another exception is
// bytes and is decoded with the local encoding.
QString SenderErrorText(const std::exception &E) {
  if (auto *X = dynamic_cast<const Exception *>(&E))
    return X->Message;
  return QString::fromLocal8Bit(E.what());
}

// Sonuc stays false and the GUID, PDF and AttachPDF keep their defaults, so a failure carries
// nothing over from a half-filled status.
TSendStatus SenderFail(const QString &AMesaj, THataTuru AHataTuru) {
  TSendStatus S;
  S.Mesaj = AMesaj;
  S.HataTuru = AHataTuru;
  return S;
}

// The nested loop keeps painting, timers and network events running while it waits. User input is
// held back, so a click cannot start another operation in the middle of a send. Zero or less
// returns at once.
void SenderWait(int AMs) {
  if (AMs <= 0)
    return;
  QEventLoop Loop;
  QTimer::singleShot(AMs, &Loop, &QEventLoop::quit);
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// A file that cannot be opened and an empty file give the same empty result.
QByteArray SenderReadFile(const QString &AName) {
  QFile F(AName);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

} // namespace

TEStatetSender_Otel::TEStatetSender_Otel(TComponent *AOwner) : TComponent(AOwner) {}

// FEFatura goes first because it holds a pointer to the analyzer client. The export is guarded
// since an exception leaving a destructor would end the program.
TEStatetSender_Otel::~TEStatetSender_Otel() {
  delete FEFatura;
  FEFatura = nullptr;
  if (FDkAnalyzerClient) {
    try {
      FDkAnalyzerClient->ExportToTable();
    } catch (...) {
    }
    delete FDkAnalyzerClient;
    FDkAnalyzerClient = nullptr;
  }
  FAyarQ.reset();
}

QString TEStatetSender_Otel::IhracatPostaKutusu() { return QStringLiteral(MISAFIRA_GIB_IHRACAT_POSTA_KUTUSU); }
QString TEStatetSender_Otel::YolcuBeraberPostaKutusu() { return QStringLiteral(MISAFIRA_GIB_YOLCU_POSTA_KUTUSU); }

// The analyzer client is set up before FEFatura receives it, and LoadUserInfo comes last because
// it needs the connection given to FEFatura. If a step throws on the first call, the later
// pointers stay null; ConnectEFT tests FEFatura and its Integrator and reports that as a failed
// connection.
void TEStatetSender_Otel::SetComponent(const QString &APRGKODU, qint64 ABLSIRKETKODU, int, TDkGenelCmp *ADkGenel,
                                       TADConnection *ASirket_DB, TADConnection *AZenvara_DB,
                                       TADConnection *AMuhasebe_DB) {
  FPRGKODU = APRGKODU;
  FBLSIRKETKODU = ABLSIRKETKODU;
  FDkGenel = ADkGenel;
  FSirket_DB = ASirket_DB;
  FZenvara_DB = AZenvara_DB;
  FMuhasebe_DB = AMuhasebe_DB;
  try {
    FAyarQ.reset(FDkGenel->QueryCreate(FZenvara_DB, QStringLiteral("SELECT * FROM AYAR"), false, FDkGenel));
    FDkAnalyzerClient = new TDkAnalyzerClient2(this);
    FDkAnalyzerClient->SetComponent(APRGKODU, FDkGenel, FZenvara_DB);
    FEFatura = new TDkEFatura_Otel(this);
    FEFatura->DkAnalyzerClient = FDkAnalyzerClient;
    TDkOtherInformations Info;
    Info.CompanyName = QStringLiteral("DOLMATEK");
    Info.ServerName_IPAdress = QStringLiteral("127.0.0.1");
    if (Application && Application->MainForm())
      Info.ApplicationName_Version = Application->MainForm()->windowTitle();
    FEFatura->SetComponent(FDkGenel, FZenvara_DB, Info);
    FEFatura->LoadUserInfo();
  } catch (...) {
  }
}

QStringList TEStatetSender_Otel::EksikAyarlar() {
  QStringList Eksik;
  // Without a connection nothing is reported as missing, and ConnectEFT goes on to its own check
  // of FEFatura.
  if (!FDkGenel || !FZenvara_DB)
    return Eksik;
  try {
    const std::unique_ptr<TDkAdQuery> Q(FDkGenel->QueryCreate(
        FZenvara_DB,
        QStringLiteral("SELECT ENTEGRATOR, FIRMA_KODU, WS_USER, ENDECRYPT(COALESCE(WS_PWD,''), -8) AS WS_PWD "
                       "FROM EFATURA_AYAR"),
        true, FDkGenel));
    // With no settings row Kind is 0 and Bos answers true, so the list names the integrator, the
    // user and the password, but not the company code, which is asked for only with kind 1. With
    // kind 1 and just a blank FIRMA_KODU, the list is "Firma Kodu" alone.
    const int Kind = Q->IsEmpty() ? 0 : SenderInt(Q.get(), "ENTEGRATOR");
    const auto Bos = [&](const char *AField) { return Q->IsEmpty() || SenderStr(Q.get(), AField).trimmed().isEmpty(); };
    // An integrator kind of the facade (the hotel's settings offer Digital Planet, 1, with
    // its company code, EDM and İzibiz).
    if (Kind < 1 || Kind > 5)
      Eksik << QStringLiteral("Entegratör");
    if (Kind == 1 && Bos("FIRMA_KODU"))
      Eksik << QStringLiteral("Firma Kodu");
    if (Bos("WS_USER"))
      Eksik << QStringLiteral("WEB Servisi Kullanıcı Adı");
    if (Bos("WS_PWD"))
      Eksik << QStringLiteral("WEB Servisi Password");
  } catch (const std::exception &) {
    // Settings that cannot be read are the connection's to report.
  }
  return Eksik;
}

bool TEStatetSender_Otel::ConnectEFT() {
  ConnectErrorStr.clear();
  // Settings never filled in are named: no integrator can be reached without them.
  if (const QStringList Eksik = EksikAyarlar(); !Eksik.isEmpty()) {
    ConnectErrorStr = QStringLiteral("e-Fatura ayarları eksik: ") + Eksik.join(QStringLiteral(", ")) +
                      QStringLiteral(". Lütfen \"e-Fatura Ayarları\" bölümünden giriniz.");
    return false;
  }
  try {
    if (!FEFatura || !FEFatura->Integrator) {
      ConnectErrorStr = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");
      return false;
    }
    if (!FEFatura->Integrator->GetActive())
      FEFatura->Integrator->Connect(true);
    // Asked again after Connect, since a login may end without an exception and still leave the
    // integrator inactive.
    const bool Active = FEFatura->Integrator->GetActive();
    if (!Active)
      ConnectErrorStr = QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");
    return Active;
  } catch (const std::exception &E) {
    ConnectErrorStr = QStringLiteral("e-Fatura sunucusuna bağlanılamadı: ") + SenderErrorText(E);
  }
  return false;
}

// Callers append the file name directly, so the folder returned has to end with a separator. The
// fallback under the temporary folder is created when it does not exist.
QString TEStatetSender_Otel::PDFFolder() const {
  if (auto *Z = dynamic_cast<TDkZenvaraGenelCmp *>(FDkGenel))
    return Z->EFaturaPDFDizini();
  const QString Folder = FDkGenel->TempDizini() + QStringLiteral("EFatura_PDF/");
  QDir().mkpath(Folder);
  return Folder;
}

// Passes when the integrator lists the customer's number as registered, and then leaves AStatus
// untouched. No answer, a service error, an unregistered number and an exception each replace
// AStatus with a failure, which Gonder returns as it is.
bool TEStatetSender_Otel::MukellefKontrol(TDataSet *AFatura, TDataSet *ACari, TSendStatus &AStatus) {
  const QString Fail = QStringLiteral("Firma/Kişi kontrolü esnasında hata meydana geldi.");
  try {
    // The account of the invoice (the account query was re-targeted by the export).
    const std::unique_ptr<TDkAdQuery> Account(FDkGenel->QueryCreate(FZenvara_DB, QString(), false, FDkGenel));
    Account->SQL()->SetText(QStringLiteral("SELECT C.*  FROM CARI C WHERE BLKODU=:P1"));
    FDkGenel->DataSetAcInt(Account.get(), {AFatura->FieldByName(QStringLiteral("BLCRKODU"))->AsLargeInt()});
    // From here the parameter points to the local query, which lives until the end of this try
    // block; the name for the message below is read from it.
    ACari = Account.get();
    // The tax number comes first; the identity number is used only when VERGINO is blank.
    QString Number = SenderStr(AFatura, "VERGINO").trimmed();
    if (Number.isEmpty())
      Number = SenderStr(AFatura, "N_TCKIMLIKNO").trimmed();
    std::unique_ptr<DkEF_EInvoiceCustomerList> List;
    FEFatura->Integrator->CheckCustomer(Number, List);
    if (!List) {
      AStatus = SenderFail(Fail, htGonderimHatasi);
      return false;
    }
    if (List->ServiceResult == Error) {
      AStatus = SenderFail(Fail + QStringLiteral("\r\n") + List->ServiceResultDescription, htGonderimHatasi);
      return false;
    }
    // The first entry decides. An empty list counts as not registered.
    if (!List->CustomerInfoList.empty() && List->CustomerInfoList.front()->IsExist)
      return true;
    QString Name = SenderStr(ACari, "UNVANI");
    if (Name.isEmpty())
      Name = SenderStr(ACari, "ADI") + QLatin1Char(' ') + SenderStr(ACari, "SOYADI");
    AStatus = SenderFail(QStringLiteral("Aşağıda belirtilen firma/kişi e-Fatura sistemine kayıtlı değildir.") +
                   QStringLiteral("Lütfen kontrol ediniz.") + QStringLiteral("\r\n\r\n") + Name, htGonderimHatasi);
  } catch (const Exception &E) {
    AStatus = SenderFail(Fail + QStringLiteral("\r\n") + E.Message, htGonderimHatasi);
  } catch (const std::exception &E) {
    AStatus = SenderFail(Fail + QStringLiteral("\r\n") + QString::fromLocal8Bit(E.what()), htGonderimHatasi);
  }
  return false;
}

// Fills the post from the last export (XML, GUID, XSLT flag), the invoice row and the settings.
// Call it after ExportXML and while FEFtAyarQ is open, as Gonder does.
void TEStatetSender_Otel::FillSender(DkEF_SenderType &ASender, TDataSet *AAyar, TDataSet *AFatura, TDataSet *ACari,
                                     bool AEArsiv) {
  try {
    ASender.SetUBLXML(FEFatura->GetUBLXML());
    if (!FEFtAyarQ->IsEmpty())
      ASender.TemplateCode =
          SenderStr(FEFtAyarQ, AEArsiv ? "EARSIV_SABLONKODU" : "EFATURA_SABLONKODU");
    ASender.MapCode = SenderOptional(AFatura, "EFATURA_MAPCODE");
    ASender.VKN = SenderStr(AFatura, "VERGINO");
    ASender.GUID = FEFatura->GUID;
    ASender.FATURANO = SenderStr(AFatura, "FATURANO");
    ASender.Gonderici_VKN = SenderStr(AAyar, "VERGINO");
    if (!FEFtAyarQ->IsEmpty())
      ASender.XSLT_Adi = SenderStr(FEFtAyarQ, "EFATURA_XSLT_NAME");
    ASender.XSLT_YUKLENDI = FEFatura->DkUBL->Fatura()->XSLT_YUKLENDI;
    if (AEArsiv) {
      ASender.PostBox = SenderStr(ACari, "EMAIL");
    } else {
      // Scenarios 3 and 4 go to the fixed customs aliases whatever the row says; scenario 1, for
      // example, takes the row's EFATURA_POSTA_KUTUSU. If that is blank, Gonder looks the mailbox
      // up for EDM.
      const int Senaryo = SenderInt(AFatura, "EFATURA_SENARYO");
      ASender.PostBox = Senaryo == 3   ? IhracatPostaKutusu()
                        : Senaryo == 4 ? YolcuBeraberPostaKutusu()
                                       : SenderStr(AFatura, "EFATURA_POSTA_KUTUSU");
    }
  } catch (...) {
  }
}

// The hold needs a connection of its own so that its commit or rollback ends only its own
// transaction and leaves work on FZenvara_DB alone.
void TEStatetSender_Otel::TutmaBaglantisiAc() {
  if (!FTutmaDB)
    FTutmaDB = std::make_unique<TADConnection>();
  if (!FTutmaDB->Connected()) {
    // The hotel database and user, with a bounded wait for a row another workstation
    // holds. A waiting request is also what makes the engine find a holder that died.
    FTutmaDB->SetDriverName(FZenvara_DB->DriverName());
    FTutmaDB->LoginPrompt = false;
    FTutmaDB->Params()->Clear();
    for (int I = 0; I < FZenvara_DB->Params()->Count(); ++I) {
      const QString P = FZenvara_DB->Params()->Strings(I);
      if (!P.trimmed().startsWith(QLatin1String("LockTimeout"), Qt::CaseInsensitive))
        FTutmaDB->Params()->Add(P);
    }
    // The copied LockTimeout was skipped above, so this is the only one. The default of 2 gives
    // LockTimeout=2, and 0 or less is raised to 1. It is applied when the connection opens, so a
    // later change of TutmaBeklemeSn waits for the next opening.
    FTutmaDB->Params()->Add(QStringLiteral("LockTimeout=%1").arg(qMax(1, TutmaBeklemeSn)));
    FTutmaDB->Open();
  }
}

// On true the transaction is left open, and it is the open transaction that keeps the row locked:
// the caller must end it with TutmaBitir. On false no transaction remains and AMesaj has the
// reason.
bool TEStatetSender_Otel::FaturaTut(qint64 AKey, QString &AMesaj) {
  AMesaj.clear();
  TutmaBaglantisiAc();
  // Ends a transaction an earlier call may have left open, so that the new one starts from the
  // row's present state.
  TutmaBitir(false);
  qint64 Rows = 0;
  FTutmaDB->StartTransaction();
  try {
    // Setting the column to itself takes the row lock without changing data. COALESCE is needed
    // because a NULL status compared with 2 is not true in SQL, and such an unsent row would be
    // passed over.
    Rows = FTutmaDB->ExecSQL(QStringLiteral("UPDATE RZFATURA SET EFATURA_DURUM=EFATURA_DURUM WHERE BLKODU=:K AND "
                                            "COALESCE(EFATURA_DURUM, 0)<>2"),
                             {AKey});
  } catch (const DbDriver::EDbEngineError &E) {
    // Rolled back before the test, so that an error passed on to the caller leaves no open
    // transaction either.
    TutmaBitir(false);
    if (!E.IsLockConflict())
      throw;
    // Not 1, so a lock conflict goes on to the query that finds the reason, as 0 rows does.
    Rows = -1;
  }
  if (Rows == 1)
    return true;
  TutmaBitir(false);
  // Why not: the row as it is now (gone, sent meanwhile, or held by another workstation).
  const int Durum = FTutmaDB
                        ->ExecSQLScalar(QStringLiteral("SELECT COALESCE(MAX(COALESCE(EFATURA_DURUM, 0)), -1) FROM "
                                                       "RZFATURA WHERE BLKODU=:K"),
                                        {AKey})
                        .toInt();
  // The aggregate answers even without a matching row: no row gives -1 and "not found", status 2
  // gives "already sent". Another status, such as NULL read as 0, means the row is still unsent
  // and the update failed on its lock, so it is being sent elsewhere.
  AMesaj = Durum < 0 ? CSenderFaturaYok : Durum == 2 ? CSenderGonderilmis : CSenderGonderiliyor;
  return false;
}

// Without an open transaction this does nothing and answers "", so it may be called again after a
// commit; the guard in Gonder relies on that.
QString TEStatetSender_Otel::TutmaBitir(bool AKaydet) {
  if (!FTutmaDB || !FTutmaDB->Connected() || !FTutmaDB->InTransaction())
    return QString();
  try {
    if (AKaydet)
      FTutmaDB->Commit();
    else
      FTutmaDB->Rollback();
  } catch (const std::exception &E) {
    // After a failed commit the transaction may still be open and hold the row's lock. The
    // rollback is tried for that reason, and its own error is dropped in favour of the first one.
    try {
      if (FTutmaDB->Connected() && FTutmaDB->InTransaction())
        FTutmaDB->Rollback();
    } catch (const std::exception &) {
    }
    return SenderErrorText(E);
  }
  return QString();
}

TSendStatus TEStatetSender_Otel::SendInovice(qint64 ABLFTKODU) {
  const TSendStatus S = Gonder(ABLFTKODU);
  // The reason stays on the row, for the list and the stay card; a row that is gone, sent
  // or held by another workstation's send is not this failure's.
  if (!S.Sonuc && S.HataTuru != EStatetSender_OtelU::htFaturaBulunamadi && S.Mesaj != CSenderFaturaYok &&
      S.Mesaj != CSenderGonderilmis && S.Mesaj != CSenderGonderiliyor)
    GonderilemediYaz(ABLFTKODU, S.Mesaj);
  return S;
}

void TEStatetSender_Otel::GonderilemediYaz(qint64 ABLFTKODU, const QString &ANeden) {
  // simplified() folds the line breaks of a multi-line reason into single spaces. The prefix takes
  // 15 characters, so a reason of 85 fits whole; one of 86 makes 101 and is cut to 99 plus the
  // ellipsis.
  QString Metin = QStringLiteral("Gönderilemedi: ") + ANeden.simplified();
  // The column holds 100 characters.
  if (Metin.size() > 100)
    Metin = Metin.left(99) + QChar(0x2026);
  try {
    TutmaBaglantisiAc();
    // Gonder's guard has already ended the hold, so this write gets a short transaction of its
    // own. Its condition leaves a row that was sent meanwhile as it is.
    TutmaBitir(false);
    FTutmaDB->StartTransaction();
    FTutmaDB->ExecSQL(QStringLiteral("UPDATE RZFATURA SET EFATURA_ACIKLAMA=:A WHERE BLKODU=:K AND "
                                     "COALESCE(EFATURA_DURUM, 0)<>2"),
                      {Metin, ABLFTKODU});
    TutmaBitir(true);
  } catch (const std::exception &) {
    // The clerk has the reason in the message; the row keeps what it had.
    TutmaBitir(false);
  }
}

// Up to the hold a return needs no cleanup of the row; after it, TSonlandir ends the hold on each
// return. Sonuc true means the integrator has the document, even when the row could not be written
// or the PDF is not there yet.
TSendStatus TEStatetSender_Otel::Gonder(qint64 ABLFTKODU) {
  TSendStatus S;
  // 1. Logged in.
  if (!ConnectEFT())
    return SenderFail(ConnectErrorStr, htBaglantiHatasi);
  // 2. A retired integrator refuses every send.
  try {
    if (auto *Z = dynamic_cast<TDkZenvaraGenelCmp *>(FDkGenel); Z && Z->ServerSettings) {
      const QString Text = Z->ServerSettings->Values(DkEGenelU::IntegratorCode(FEFatura->IntegratorType())).trimmed();
      // The setting stored under the integrator's code is its last valid day. A blank or
      // unreadable text sets no limit.
      const QDate Cut = QDate::fromString(Text, QStringLiteral("d.MM.yyyy"));
      // The server's date is preferred to the workstation's clock. The comparison is by whole days
      // and strict: a last day of today still sends, yesterday's refuses.
      const TDateTime Today = DateOf(FDkGenel->ServerDate > 0 ? FDkGenel->ServerDate : Now());
      if (!Text.isEmpty() && Cut.isValid() && QDateToDateTime(Cut) < Today)
        return SenderFail(QStringLiteral("Bu entegratör artık desteklenmemektedir.\r\nSon geçerlilik tarihi : ") +
                    DateToStr(QDateToDateTime(Cut)), htGonderimHatasi);
    }
  } catch (...) {
  }
  // 3. The invoice, its account and the settings.
  TDkGenelCmp *G = FDkGenel;
  std::unique_ptr<TDkAdQuery> Ayar, Cari, Fatura;
  // FEFtAyarQ is a member because FillSender reads it, but its query belongs to this call. The
  // guard refers to the pointer itself, so it deletes the query assigned further down and leaves
  // null behind on each way out.
  struct TFree {
    TDkAdQuery *&Q;
    ~TFree() {
      delete Q;
      Q = nullptr;
    }
  } FreeAyar{FEFtAyarQ};
  try {
    Ayar.reset(G->QueryCreate(FZenvara_DB, QStringLiteral("SELECT * FROM AYAR"), false, G));
    Cari.reset(G->QueryCreate(FZenvara_DB, QString(), false, G));
    Cari->SQL()->SetText(QStringLiteral("SELECT C.*  FROM CARI C WHERE BLKODU=:P1"));
    Fatura.reset(G->QueryCreate(FZenvara_DB, QString(), false, G));
    Fatura->SQL()->SetText(QStringLiteral("SELECT * FROM RZFATURA WHERE BLKODU=:P1"));
    G->DataSetAcInt(Fatura.get(), {ABLFTKODU});
    FEFtAyarQ = G->QueryCreate(FZenvara_DB, QStringLiteral("SELECT * FROM EFATURA_AYAR"), false, G);
    if (Fatura->IsEmpty())
      return SenderFail(CSenderFaturaYok, htFaturaBulunamadi);
    // A sent invoice is never sent again (a list read before another workstation sent it).
    if (SenderInt(Fatura.get(), "EFATURA_DURUM") == 2)
      return SenderFail(CSenderGonderilmis, htGonderimHatasi);
    S.AttachPDF = true;
    // 4. The document, built and checked.
    FEFatura->ExportXML(Ayar.get(), Fatura.get(), Cari.get(), efxmlReal);
    if (FEFatura->ErrorList()->Count() > 0) {
      QStringList Lines;
      for (int I = 0; I < FEFatura->ErrorList()->Count(); ++I)
        Lines << FEFatura->ErrorList()->Strings(I);
      S.Sonuc = false;
      S.Mesaj = Lines.join(QStringLiteral("\r\n"));
      S.HataTuru = htEksikBilgi;
      return S;
    }
  } catch (const Exception &E) {
    return SenderFail(E.Message, htGonderimHatasi);
  }
  const int Turu = SenderInt(Fatura.get(), "EFATURA_TURU");
  const bool EArsiv = Turu == 2;
  QString Guid;
  // 5. The row held over the send: another workstation's send of it waits and is refused,
  // one that sent it meanwhile is seen. Every road below ends the hold.
  {
    QString Neden;
    try {
      if (!FaturaTut(ABLFTKODU, Neden))
        return SenderFail(Neden, htGonderimHatasi);
    } catch (const std::exception &E) {
      return SenderFail(SenderErrorText(E), htGonderimHatasi);
    }
  }
  // Declared only once the row is held. After a commit its rollback finds no transaction and
  // changes nothing. Clearing SonucDB keeps the facade from holding on to the hold's connection
  // after the send.
  struct TSonlandir {
    TEStatetSender_Otel *Sender;
    ~TSonlandir() {
      Sender->FEFatura->SonucDB = nullptr;
      Sender->TutmaBitir(false);
    }
  } Sonlandir{this};
  // 6. A UUID an earlier attempt made may have reached the integrator although its answer
  // did not come back: asked first, posted only when the integrator does not know it.
  if (!FEFatura->GUIDYeni && (Turu == 1 || Turu == 2)) {
    // Three outcomes. Sonuc false without Bulunamadi is a failed query: nothing is posted, as the
    // document might already be there. Sonuc true without Bulunamadi means the integrator knows
    // it, and its state is recorded instead of a post. Bulunamadi lets the post go ahead. With EDM
    // a missing state object falls under the first case.
    const TFaturaDurum D = FaturaDurumSorgulama(Turu, FEFatura->GUID);
    if (!D.Sonuc && !D.Bulunamadi)
      return SenderFail(CSenderSorgulanamadi + (D.Mesaj.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n") + D.Mesaj),
                        htGonderimHatasi);
    if (D.Sonuc && !D.Bulunamadi) {
      try {
        // Written through the hold's connection, because its transaction has the row locked; a
        // write from another connection would wait for that lock.
        FEFatura->SonucYaz(FTutmaDB.get(), ABLFTKODU, FEFatura->GUID, D.InvoiceId, D.InvState, D.InvDesc,
                           FEFatura->NumaraGuncellenir());
      } catch (const std::exception &E) {
        return SenderFail(SenderErrorText(E), htGonderimHatasi);
      }
      const QString Hata = TutmaBitir(true);
      if (!Hata.isEmpty())
        return SenderFail(Hata, htGonderimHatasi);
      // A filled Guid is what makes step 7 be skipped.
      Guid = FEFatura->GUID;
      S.Mesaj = CSenderUlasmis;
    }
  }
  // 7. The send, its answer written into the hold by the facade.
  if (Guid.isEmpty()) {
    // Gives the facade the hold's connection for its result. The flag and the message are reset
    // because they are read after the post, and values of an earlier send would be taken for this
    // one's.
    FEFatura->SonucDB = FTutmaDB.get();
    FEFatura->SonucYazildi = false;
    FEFatura->SonucMesaji.clear();
    QString Uuid;
    TSendStatus Fail;
    bool Failed = false;
    // The integrator's answer to either post: a failure, or the UUID of the document it took.
    const auto Cevap = [&](const auto &R) {
      // An answer without an error and without invoices sets neither Failed nor Uuid; the send
      // then ends below with Sonuc still false.
      if (!R)
        Fail = SenderFail(QStringLiteral("Dönüş değeri bulunamadı."), htGonderimHatasi), Failed = true;
      else if (R->ServiceResult == Error)
        Fail = SenderFail(R->ServiceResultDescription, htGonderimHatasi), Failed = true;
      else if (!R->Invoices.empty())
        Uuid = R->Invoices.back()->UUID;
    };
    try {
      if (Turu == 2) {
        DkEF_SenderType Sender(this);
        FillSender(Sender, Ayar.get(), Fatura.get(), Cari.get(), true);
        Cevap(FEFatura->Integrator->SendEArchive(&Sender));
      } else if (Turu == 1) {
        const int Senaryo = SenderInt(Fatura.get(), "EFATURA_SENARYO");
        // Only scenarios 1 and 2 go to the customer's own mailbox and need a registered customer;
        // 3 and 4 go to the customs aliases. S already holds the failure here, and nothing has
        // been posted yet.
        if ((Senaryo == 1 || Senaryo == 2) && !MukellefKontrol(Fatura.get(), Cari.get(), S))
          return S;
        DkEF_SenderType Sender(this);
        FillSender(Sender, Ayar.get(), Fatura.get(), Cari.get(), false);
        if (Sender.PostBox.trimmed().isEmpty() && FEFatura->IntegratorType() == DkEGenelU::IT_EDM)
          Sender.PostBox = FEFatura->GetPostaKutusu(Sender.VKN);
        Cevap(FEFatura->Integrator->SendInvoice(&Sender));
      }
    } catch (const std::exception &E) {
      Fail = SenderFail(SenderErrorText(E), htGonderimHatasi);
      Failed = true;
    }
    // 8. What the answer wrote is committed with the hold's end; without an answer the
    // row stays to be sent and its UUID is asked for at the next attempt.
    FEFatura->SonucDB = nullptr;
    // Decides how the hold ends: committed when the facade wrote a result into it, rolled back
    // otherwise, so that the row stays to be sent.
    const bool Yazildi = FEFatura->SonucYazildi;
    const QString Hata = TutmaBitir(Yazildi);
    if (Failed && !Yazildi)
      return Fail;
    // Written and then failed: the answer was the integrator's, the document is sent.
    if (Failed) {
      Uuid = Uuid.trimmed().isEmpty() ? FEFatura->GUID : Uuid;
      S.Mesaj = Fail.Mesaj;
    }
    // A malformed UUID of the integrator: the invoice's own is the document's.
    if (!FEFatura->SonucMesaji.isEmpty()) {
      Uuid = FEFatura->GUID;
      S.Mesaj = FEFatura->SonucMesaji;
    }
    // No document, no more to do.
    if (Uuid.trimmed().isEmpty())
      return Failed ? Fail : S;
    // From here the document counts as sent. A failed commit or a result that was not written
    // becomes a message instead of a failure, so that the clerk is not told to send it again.
    Guid = Uuid;
    if (!Hata.isEmpty() || !Yazildi)
      S.Mesaj = CSenderYazilamadi + (Hata.isEmpty() ? QString() : QStringLiteral("\r\n") + Hata);
  }
  // 9. Sent.
  S.Sonuc = true;
  S.HataTuru = htOk;
  S.GUID = Guid;
  // The GUID becomes part of file names below, so a malformed one ends the work here, before a
  // path is built from it; the send still counts as successful.
  if (!SenderGUIDFileName(Guid)) {
    S.Mesaj = SenderGUIDMessage(Guid);
    return S;
  }
  // Sonuc is already set, so an error while copying the XML or fetching the PDF cannot turn a sent
  // invoice into a failed one.
  try {
    // A copy of the document, an older one kept.
    const QString Temp = G->TempDizini();
    QDir().mkpath(Temp + QStringLiteral("EFatura_Giden"));
    const QString Copy = Temp + QStringLiteral("EFatura_Giden/") + Guid + QStringLiteral(".xml");
    if (!QFile::exists(Copy))
      QFile::copy(Temp + QStringLiteral("EFatura.XML"), Copy);
    SenderWait(PDFBeklemeMs);
    // 10. The PDF.
    const QString File = PDFFolder() + Guid + QStringLiteral(".PDF");
    // An e-invoice asks for the PDF whatever this value is. An e-archive invoice asks only with
    // EFATURA_GONDTIPI 1; with another value the download and the "not ready" message are both
    // left out.
    const bool Paper = SenderInt(Fatura.get(), "EFATURA_GONDTIPI") == 1;
    if (!QFile::exists(File) && (!EArsiv || Paper)) {
      try {
        FEFatura->Integrator->GetInvoicePDF(Guid, File, EArsiv, IyGiden);
      } catch (...) {
      }
    }
    // The file itself is the test of success, as errors of the download are dropped above. A PDF
    // already in the folder is used without a new download.
    if (QFile::exists(File)) {
      S.PDFFile = SenderReadFile(File);
      S.PDFFileName = File;
    } else if (!EArsiv || Paper) {
      const QString Hazir = QStringLiteral("PDF dosyası entegratör tarafından henüz hazırlanmadı.");
      S.Mesaj = S.Mesaj.isEmpty() ? Hazir : S.Mesaj + QStringLiteral("\r\n") + Hazir;
    }
  } catch (...) {
  }
  return S;
}

// Confirms a document by hand: fetches its PDF from the integrator and writes the status that
// comes with the answer into the row. The row is held only after the download, so the network wait
// does not lock it.
void TEStatetSender_Otel::ManeulFaturaOnayla(qint64 ABLFTKODU, const QString &AGUID, bool, TSendStatus &ASendStatus) {
  ASendStatus = TSendStatus();
  // 1. Logged in.
  if (!ConnectEFT()) {
    ASendStatus = SenderFail(ConnectErrorStr, htBaglantiHatasi);
    return;
  }
  try {
    // 2. The row and a fresh PDF.
    const QString Guid = AGUID.trimmed();
    // Checked before the path is built, because the file of that name is deleted further down.
    if (!SenderGUIDFileName(Guid)) {
      ASendStatus = SenderFail(SenderGUIDMessage(AGUID), htEksikBilgi);
      return;
    }
    const QString File = PDFFolder() + Guid + QStringLiteral(".PDF");
    std::unique_ptr<TDkAdQuery> Q(FDkGenel->QueryCreate(FZenvara_DB, QString(), false, FDkGenel));
    Q->SQL()->SetText(QStringLiteral("SELECT * FROM RZFATURA WHERE BLKODU=:P1"));
    FDkGenel->DataSetAcInt(Q.get(), {ABLFTKODU});
    if (Q->IsEmpty()) {
      ASendStatus = SenderFail(CSenderFaturaYok, htFaturaBulunamadi);
      return;
    }
    // The old file is removed first, so that a PDF found afterwards comes from this call.
    if (QFile::exists(File))
      QFile::remove(File);
    // 3. The integrator's answer for the document.
    const int Turu = SenderInt(Q.get(), "EFATURA_TURU");
    if (Turu == 3) {
      ASendStatus = SenderFail(CSenderSonucYok, htFaturaBulunamadi);
      return;
    }
    const auto Info = FEFatura->Integrator->GetInvoicePDF(Guid, File, Turu == 2, IyGiden);
    if (!Info) {
      ASendStatus = SenderFail(CSenderSonucYok, htFaturaBulunamadi);
      return;
    }
    // 4. Written into the row, held as a send holds it: not over another workstation's
    // send, not into a row sent meanwhile.
    const qint64 Key = Q->FieldByName(QStringLiteral("BLKODU"))->AsLargeInt();
    QString Neden;
    if (!FaturaTut(Key, Neden)) {
      ASendStatus = SenderFail(Neden, htGonderimHatasi);
      return;
    }
    // An error answer is recorded too: its code and text take the place of the status code and
    // description, and the call still ends with Sonuc true.
    const bool Failed = Info->ServiceResult == Error;
    try {
      FEFatura->SonucYaz(FTutmaDB.get(), Key, Guid, Info->InvoiceId, Failed ? Info->ErrorCode : Info->StatusCode,
                         Failed ? Info->ServiceResultDescription : Info->StatusDescription,
                         FEFatura->NumaraGuncellenir());
    } catch (...) {
      // There is no guard object in this method, so the hold has to be ended here before the
      // exception goes on.
      TutmaBitir(false);
      throw;
    }
    // A commit error is raised as an exception so that it ends in the same failure result as the
    // other errors of this method.
    const QString Hata = TutmaBitir(true);
    if (!Hata.isEmpty())
      throw Exception(Hata);
    ASendStatus = TSendStatus();
    ASendStatus.Sonuc = true;
  } catch (const std::exception &E) {
    // 5.
    ASendStatus = SenderFail(SenderErrorText(E), htFaturaBulunamadiEntegrator);
  }
}

// Sonuc says that the query was answered, not that the document is in good order. Gonder decides
// between posting, recording and refusing from Sonuc and Bulunamadi together, so a failed query
// must leave both false.
TFaturaDurum TEStatetSender_Otel::FaturaDurumSorgulama(int AEFATURA_TURU, const QString &AGUID) {
  TFaturaDurum R;
  if (!ConnectEFT()) {
    R.Mesaj = QStringLiteral("Entegratör servisine bağlanamadı.");
    return R;
  }
  // No state object: the integrator has none for the UUID, except from the EDM client,
  // which answers none also when its new login failed.
  const auto Yok = [this, &R] {
    R.Mesaj = CSenderFaturaYok;
    R.Bulunamadi = FEFatura->IntegratorType() != DkEGenelU::IT_EDM;
  };
  // A state answer without the document: the integrator does not know it (a service-level
  // error of a state query is the DTP service's answer for a UUID it does not have).
  const auto Bilinmiyor = [](bool AFailed, const QString &AUUID, int ACode) {
    // An empty UUID with code 0 means unknown; an empty UUID with a code such as 5 still counts as
    // known, because the integrator reported a state.
    return AFailed || (AUUID.trimmed().isEmpty() && ACode == 0);
  };
  try {
    if (AEFATURA_TURU == 2) {
      const auto St = FEFatura->Integrator->CheckEArchiveState(AGUID);
      if (!St) {
        Yok();
        return R;
      }
      const bool Failed = St->ServiceResult == Error;
      // The values follow the field order of TFaturaDurum: Sonuc, Mesaj, InvState, InvDesc,
      // InvoiceId, Bulunamadi. Reordering the struct would shift them here and in the two
      // assignments below.
      R = {true, QString(), Failed ? St->ErrorCode : St->InvoiceStatusCode,
           Failed ? St->ServiceResultDescription : St->InvoiceStatusDescription, St->InvoiceId,
           Bilinmiyor(Failed, St->UUID, St->InvoiceStatusCode)};
    } else if (AEFATURA_TURU == 1) {
      const auto St = FEFatura->Integrator->CheckInvoiceState(AGUID);
      if (!St) {
        Yok();
        return R;
      }
      const bool Failed = St->ServiceResult == Error;
      R = {true, QString(), Failed ? St->ErrorCode : St->StatusCode,
           Failed ? St->ServiceResultDescription : St->StatusDescription, St->InvoiceId,
           Bilinmiyor(Failed, St->UUID, St->StatusCode)};
    } else {
      // For other kinds the integrator is not asked: the answer is a success with state 0 and no
      // text.
      R = {true, QString(), 0, QString(), QString(), false};
    }
  } catch (const Exception &E) {
    // Starts from a fresh record, so Sonuc and Bulunamadi are both false and Gonder refuses to
    // post. After an exception of another type Mesaj stays empty, and Gonder then shows its own
    // text alone.
    R = TFaturaDurum();
    R.Mesaj = E.Message;
  } catch (...) {
    R = TFaturaDurum();
  }
  return R;
}

// True means that no exception was raised. The returned object is not looked at, so a caller that
// needs the PDF should check that the file exists.
bool TEStatetSender_Otel::GetPDF(const QString &AEFATURA_GUID, const QString &APDFDizini, bool AEasriv) {
  try {
    FEFatura->Integrator->GetInvoicePDF(AEFATURA_GUID, APDFDizini, AEasriv, IyGiden);
    return true;
  } catch (...) {
    return false;
  }
}
