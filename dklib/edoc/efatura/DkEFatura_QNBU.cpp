/*
 * Sends invoices, e-archive invoices and answers to incoming invoices through the integrator's
 * SOAP service, and reads documents and statuses back from it. Connect logs in with the user data
 * and the tax number in Gonderici, so the sender is assigned before it. A request goes through
 * Srv(), and its reply is then read from ResXML(), so a reply has to be read before the next
 * request on the same service. Downloaded documents pass through fixed file names in the temporary
 * folder, where each download replaces the one before. The sending and most of the reading methods
 * turn exceptions into an error result, while the PDF, UBL, count and answer methods let them
 * reach the caller. A successful send is also reported through ProcessEvents.
 */
#include "dklib/edoc/efatura/DkEFatura_QNBU.h"

#include "dklib/edoc/common/DkEGenelU.h"
#include "dklib/edoc/efatura/EFaturaServis_QNB.h"
#include "dklib/edoc/ubl/DkUBL.h"
#include "dklib/edoc/ubl/DkUBLCevap.h"
#include "platform/rtl/Exceptions.h"

#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace DkEFaturaU;

namespace {
// One text covers both an unreachable server and wrong user data, because Connect swallows the
// exception that would tell them apart.
const QString CQnbLoginFailed =
    QStringLiteral("e-Fatura sunucusuna bağlanılamadı yada kullanıcı bilgileri hatalıdır.");

// A missing child, or a null parent, gives an empty text, so optional reply fields need no test of
// their own.
QString QnbcText(const QDomElement &AParent, const QString &AName) {
  return TQNBService::FindPath(AParent, {AName}).text();
}

// The exception text is taken as UTF-8, which keeps the Turkish letters of the messages thrown
// here.
QString QnbcMessage(const std::exception &AError) { return QString::fromUtf8(AError.what()); }

// The bytes as the zip in the temporary folder (deleted first), unpacked there; the
// first unpacked file as a whole path ("" when it held none).
QString QnbcUnpack(const QByteArray &ABytes, const QString &AZipName) {
  const QString T = DkEGenelU::TempFolder();
  const QString Zip = T + AZipName;
  QFile::remove(Zip);
  DkEGenelU::BytesToFile(ABytes, Zip);
  QStringList Entries;
  DkEGenelU::UnzipToFolder(Zip, T, &Entries);
  // Entries that are not plain files, such as folders, are passed over. An archive holding a
  // folder and then one document therefore gives the document.
  for (const QString &E : Entries)
    if (QFileInfo(E).isFile())
      return E;
  return QString();
}

// An empty source, which is how QnbcUnpack reports an archive without files, throws before the
// target is touched, so an existing target file survives that case.
void QnbcCopyOver(const QString &ASource, const QString &ATarget) {
  if (ASource.isEmpty())
    throw Exception(QStringLiteral("İndirilen arşivde dosya yok."));
  // QFile::copy refuses to overwrite, so the old target has to go first.
  QFile::remove(ATarget);
  if (!QFile::copy(ASource, ATarget))
    throw Exception(QStringLiteral("\"%1\" dosyası yazılamadı.").arg(ATarget));
}

// The pause between two status queries: pending events (a repaint among them) are
// handled, user input waits.
void QnbcPause(int AMs) {
  // User input stays queued while this local loop runs, so a second click cannot start another
  // operation in the middle of a send. A negative pause counts as 0 and ends the loop at its first
  // timer event.
  QEventLoop Loop;
  QTimer::singleShot(std::max(AMs, 0), &Loop, &QEventLoop::quit);
  Loop.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

// The service exists from construction on, so Srv() fails only between a DisConnect and the next
// Connect.
TDkEFatura_QNB::TDkEFatura_QNB(TComponent *AOwner) : TComponent(AOwner), FService(std::make_unique<TQNBService>()) {}

// Defaulted here, where TQNBService is a complete type, as the unique_ptr needs in order to delete
// it.
TDkEFatura_QNB::~TDkEFatura_QNB() = default;

// Tests for the service object, not for a finished login. The reference is valid until DisConnect
// destroys the object, so it must not be kept across that call.
TQNBService &TDkEFatura_QNB::Srv() const {
  if (!FService)
    throw Exception(QStringLiteral("e-Fatura sunucusuna bağlanılmadan işlem yapılamaz."));
  return *FService;
}

// Does nothing but return true when already logged in, so changed user data takes effect only
// after DisConnect and a new Connect. A failed login gives false, or the fixed message as an
// exception when aShowError is set.
bool TDkEFatura_QNB::Connect(bool aShowError) {
  // 1. The login (a new text service after DisConnect).
  if (!FActive) {
    // Whatever the login throws is dropped here. FActive then stays false, and step 2 alone
    // decides whether the caller sees an exception.
    try {
      if (!FService)
        FService = std::make_unique<TQNBService>();
      FService->UserName = FUserName;
      FService->UserPass = FPassword;
      // The tax number is copied at login, so Gonderici has to be filled before Connect.
      FService->VKN_TCKN = Gonderici.VKNTCKN;
      FService->Login(DkEGenelU::ServerAddress(DkEGenelU::IT_QNB, DkEGenelU::skEAuth));
      // A login that returns without throwing may still have been refused; the service's own state
      // decides.
      FActive = FService->LoginState;
    } catch (...) {
    }
  }
  // 2. The message.
  if (!FActive && aShowError)
    throw Exception(CQnbLoginFailed);
  return FActive;
}

// Drops the service together with its last reply. Requests throw from Srv() until Connect makes a
// new one.
void TDkEFatura_QNB::DisConnect() {
  FService.reset();
  FActive = false;
}

// Takes over just the tax number, the title, the province and the district. The login and both
// kinds of sent document use the tax number; the other three go into the answers made by Respond.
void TDkEFatura_QNB::AssingGonderici(const TParty &AParty) {
  Gonderici.VKNTCKN = AParty.VKNTCKN;
  Gonderici.TICARI_UNVANI = AParty.TICARI_UNVANI;
  Gonderici.ILI = AParty.ILI;
  Gonderici.ILCESI = AParty.ILCESI;
}

// True when the tax number has at least one registered entry. aResult is replaced on every call
// and is set even on failure, where it carries the error text, so the caller can read it without a
// null test.
bool TDkEFatura_QNB::CheckCustomer(const QString &aTaxID, std::unique_ptr<DkEF_EInvoiceCustomerList> &aResult) {
  aResult = std::make_unique<DkEF_EInvoiceCustomerList>();
  try {
    Srv().efaturaKullaniciBilgisi(QString(), aTaxID);
    const QDomElement R = TQNBService::FindPath(Srv().ResXML().documentElement(),
                                                {QStringLiteral("S:Body"), QStringLiteral("ns2:efaturaKullaniciBilgisiResponse")});
    if (!R.isNull()) {
      // A reply without child elements means nobody is registered under the number, which is
      // reported as Error with no description.
      aResult->ServiceResult = R.firstChildElement().isNull() ? Error : Successful;
      // Each child element is one registration, so a taxpayer with two mailbox aliases gives two
      // entries in the list.
      for (QDomElement C = R.firstChildElement(); !C.isNull(); C = C.nextSiblingElement()) {
        auto Customer = std::make_unique<DkEF_EInvoiceCustomer>();
        Customer->Name_ = QnbcText(C, QStringLiteral("unvan"));
        Customer->Alias = QnbcText(C, QStringLiteral("etiket"));
        Customer->RegisterTime = DkEGenelU::CompactToDateTime(QnbcText(C, QStringLiteral("kayitZamani")));
        Customer->IsExist = true;
        aResult->CustomerInfoList.push_back(std::move(Customer));
      }
    }
    return !aResult->CustomerInfoList.empty();
  } catch (const std::exception &E) {
    aResult->ServiceResult = Error;
    aResult->ServiceResultDescription = QnbcMessage(E);
    return false;
  }
}

// The answer alone, without the list. A failed query also gives false here, so a caller who must
// tell the two apart needs CheckCustomer.
bool TDkEFatura_QNB::CheckCustomerB(const QString &aTaxID) {
  std::unique_ptr<DkEF_EInvoiceCustomerList> L;
  return CheckCustomer(aTaxID, L);
}

std::unique_ptr<DkEF_EInvoiceCustomerList> TDkEFatura_QNB::GetCustomerList(TDateTime) { return nullptr; }

std::unique_ptr<DkEF_EInvoiceCustomerListUpdate> TDkEFatura_QNB::GetCustomerList2(TDateTime, TDateTime) {
  return nullptr;
}

// Reads the reply of the request made just before, so no other request may come between. AResponse
// is the operation's name: "gidenBelgeDurumSorgula" looks for the element
// "ns2:gidenBelgeDurumSorgulaResponse" and its "return" child. Without that element, the result
// has its default values.
TBelgeDurum TDkEFatura_QNB::ReadBelgeDurum(const QString &AResponse) const {
  const QDomElement R = TQNBService::FindPath(
      Srv().ResXML().documentElement(),
      {QStringLiteral("S:Body"), QStringLiteral("ns2:") + AResponse + QStringLiteral("Response"), QStringLiteral("return")});
  TBelgeDurum D;
  if (R.isNull())
    return D;
  D.alimTarihi = QnbcText(R, QStringLiteral("alimTarihi"));
  D.belgeNo = QnbcText(R, QStringLiteral("belgeNo"));
  D.durum = QnbcText(R, QStringLiteral("durum"));
  D.ettn = QnbcText(R, QStringLiteral("ettn"));
  D.gonderimCevabiDetayi = QnbcText(R, QStringLiteral("gonderimCevabiDetayi"));
  D.gonderimCevabiKodu = QnbcText(R, QStringLiteral("gonderimCevabiKodu"));
  D.gonderimDurumu = QnbcText(R, QStringLiteral("gonderimDurumu"));
  D.gonderimTarihi = QnbcText(R, QStringLiteral("gonderimTarihi"));
  D.olusturulmaTarihi = QnbcText(R, QStringLiteral("olusturulmaTarihi"));
  D.yanitDetayi = QnbcText(R, QStringLiteral("yanitDetayi"));
  D.yanitDurumu = QnbcText(R, QStringLiteral("yanitDurumu"));
  D.aciklama = QnbcText(R, QStringLiteral("aciklama"));
  return D;
}

// Hands the document over, then polls its status until there is a result. It does not let a
// std::exception out: the caller reads ServiceResult and the description of the returned state.
// The method blocks for the whole polling time.
std::unique_ptr<DkEF_EnvelopeState> TDkEFatura_QNB::SendInvoice(DkEF_SenderType *S) {
  auto State = std::make_unique<DkEF_EnvelopeState>();
  try {
    // 1. The document; 2. its identifier at the integrator.
    TBelge B;
    // The document goes out under the assigned sender's tax number, while the two mailbox aliases
    // come from S.
    B.vergiTcKimlikNo = Gonderici.VKNTCKN;
    B.belgeTuru = btFATURA_UBL;
    B.belgeNo = S->FATURANO;
    B.veri = S->UBLXMLBASE64;
    B.belgeHash = S->UBLMD5();
    B.xsltAdi = S->TemplateCode;
    B.gonderenEtiket = S->Gonderici_PostBox;
    B.alanEtiket = S->PostBox;
    Srv().belgeGonderExt(QString(), B);
    // The text of the first child in the reply is the integrator's own identifier of the document,
    // and the status queries below ask by it.
    const QString Oid = TQNBService::FindPath(Srv().ResXML().documentElement(),
                                              {QStringLiteral("S:Body"), QStringLiteral("ns2:belgeGonderExtResponse")})
                            .firstChildElement()
                            .text();
    // 3. and 4. The status until the integrator has a result (a bounded number of queries).
    auto Query = [&] {
      // Request and reading are kept together in one step, because ReadBelgeDurum sees only the
      // latest reply.
      Srv().gidenBelgeDurumSorgula(QString(), Oid);
      return ReadBelgeDurum(QStringLiteral("gidenBelgeDurumSorgula"));
    };
    TBelgeDurum D = Query();
    int Queries = 1;
    // Sending statuses "0", "-1" and "1" mean no result yet, unless durum is "2", which ends the
    // wait whatever the sending status. So "1" with durum "1" is asked again, and "1" with durum
    // "2" is not.
    auto Waiting = [](const TBelgeDurum &AD) {
      return (AD.gonderimDurumu == QLatin1String("0") || AD.gonderimDurumu == QLatin1String("-1") ||
              AD.gonderimDurumu == QLatin1String("1")) &&
             AD.durum != QLatin1String("2");
    };
    // The first query counts towards the limit. With a limit of 3 there are three queries and two
    // pauses, and a third reply that still waits throws. The document was handed over before the
    // first query, so this error does not mean that it was not received.
    while (Waiting(D)) {
      if (Queries >= StatusQueryLimit)
        throw Exception(QStringLiteral("Gönderim durumu alınamadı."));
      QnbcPause(StatusQueryPauseMs);
      D = Query();
      ++Queries;
    }
    // 5. A text without an identifier is the failure.
    if (!D.aciklama.trimmed().isEmpty() && D.ettn.trimmed().isEmpty())
      throw Exception(D.aciklama);
    // 6. The sent invoice.
    if (!D.ettn.trimmed().isEmpty()) {
      // The UUID and the number are those the integrator reports, which may differ from the ones
      // in S.
      auto I = std::make_unique<DkEF_InvoiceState>();
      I->ServiceResult = Successful;
      I->UUID = D.ettn;
      I->InvoiceId = D.belgeNo;
      State->Invoices.push_back(std::move(I));
      State->ServiceResult = Successful;
      // The handler gets a borrowed pointer: State is still owned here and is returned to the
      // caller afterwards, so the handler must not keep or delete it.
      ProcessEvents(ET_SendInvoice, Successful, State.get());
    }
  } catch (const std::exception &E) {
    // 7. Any error.
    State->ErrorCode = 1;
    State->ServiceResult = Error;
    State->ServiceResultDescription = QnbcMessage(E);
  }
  return State;
}

// Unlike SendInvoice, this takes the result from the reply to the send itself, with no polling.
// Errors come back in the state, not as exceptions.
std::unique_ptr<DkEF_EArchiveState> TDkEFatura_QNB::SendEArchive(DkEF_SenderType *S) {
  auto State = std::make_unique<DkEF_EArchiveState>();
  try {
    // 1. The document.
    Srv().earsiv_faturaOlustur(QString(), S->UBLXMLBASE64, S->GUID, S->FATURANO, S->TemplateCode, S->XSLT_YUKLENDI);
    // 2. The result code and the number the integrator gave.
    QString Number;
    const QDomElement R = TQNBService::FindPath(
        Srv().ResXML().documentElement(),
        {QStringLiteral("S:Body"), QStringLiteral("ns2:faturaOlusturResponse"), QStringLiteral("return")});
    if (!R.isNull()) {
      const QString Code = QnbcText(R, QStringLiteral("resultCode"));
      // Any code other than "AE00000" is a refusal. The exception leads to the catch below, so no
      // invoice is added and no event is raised.
      if (Code != QLatin1String("AE00000"))
        throw Exception(QStringLiteral("Fatura gönderiminde hatalar meydana geldi"));
      const QDomElement Extra = TQNBService::FindPath(R, {QStringLiteral("resultExtra")});
      // The extra results are key and value pairs in no assumed order, so the list is searched for
      // "faturaNo". Number stays empty when that key is absent.
      for (QDomElement C = Extra.firstChildElement(); !C.isNull(); C = C.nextSiblingElement())
        if (QnbcText(C, QStringLiteral("key")) == QLatin1String("faturaNo"))
          Number = QnbcText(C, QStringLiteral("value"));
    }
    // 3. The sent invoice.
    State->ServiceResult = Successful;
    auto I = std::make_unique<DkEF_InvoiceState>();
    I->ServiceResult = Successful;
    I->InvoiceId = Number;
    // The UUID is the one sent in S, since only the number is read from the reply.
    I->UUID = S->GUID;
    State->Invoices.push_back(std::move(I));
    ProcessEvents(ET_SendEArchive, Successful, State.get());
  } catch (const std::exception &E) {
    // 4. Any error.
    State->ServiceResult = Error;
    State->ServiceResultDescription = QnbcMessage(E);
  }
  return State;
}

// Reads one invoice by its UUID and fills the information from the parsed UBL, not from the
// service's own fields. Errors are reported in the returned object, so callers check ServiceResult
// rather than catch.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_QNB::GetInvoice(bool aEArchive, const QString &aGUID) {
  auto Info = std::make_unique<DkEF_InvoiceInfo>();
  Info->ServiceResult = Successful;
  Info->ErrorCode = 0;
  try {
    // 1. The document: the e-archive file, else the outgoing (or, failing that, the
    // incoming) zip unpacked.
    const QString T = DkEGenelU::TempFolder();
    QString UblFile;
    if (aEArchive) {
      // The e-archive query returns the document itself and not a zip. Format 0 is stored as XML
      // here, and GetInvoicePDF asks for 3 to get the PDF.
      const QByteArray Bytes = Srv().earsiv_faturaSorgula(QString(), aGUID, 0);
      UblFile = T + QStringLiteral("TempUBL.xml");
      DkEGenelU::BytesToFile(Bytes, UblFile);
    } else {
      QByteArray Bytes;
      // The caller does not say whether the invoice was sent or received. Any failure of the
      // outgoing download leads to the incoming one, and if that throws too, its message is the
      // one reported.
      try {
        Bytes = Srv().gidenBelgeleriIndirEttn(QString(), aGUID, QStringLiteral("UBL"), uEFatura);
      } catch (...) {
        Bytes = Srv().gelenBelgeleriIndirExt(QString(), aGUID, QStringLiteral("UBL"), uEFatura);
      }
      UblFile = QnbcUnpack(Bytes, QStringLiteral("TempUBL.zip"));
    }
    // 2. The invoice read from it.
    if (!UblFile.isEmpty() && QFile::exists(UblFile)) {
      TDkUBL U;
      if (!U.LoadFromXML(UblFile))
        throw Exception(QStringLiteral("Fatura okunamadı: %1").arg(U.ErrorList()->Text()));
      // F belongs to U, so everything needed is copied into Info before U goes out of scope.
      const TFatura *F = U.Fatura();
      Info->UUID = aGUID;
      Info->InvoiceId = F->FATURA_NO;
      // The sender and the totals may be absent from the model; the texts then stay empty and the
      // amounts 0.
      Info->Sendertaxid = F->GONDEREN ? F->GONDEREN->VERGI_NO : QString();
      Info->Partyname = F->GONDEREN ? F->GONDEREN->TICARI_UNVANI : QString();
      Info->Issuedate = F->FATURA_TARIHI;
      Info->Createdate = F->FATURA_TARIHI;
      Info->PaymentDueDate = F->VADE_TARIHI;
      Info->Payableamount = F->TOPLAMLAR ? F->TOPLAMLAR->GenelToplam : 0;
      Info->TaxTotalAmount = F->TOPLAM_VERGI_TUTARI;
      Info->AllowanceTotalAmount = F->TOPLAMLAR ? F->TOPLAMLAR->IskontoToplami : 0;
      Info->Invoicetypecode = DkUBL::FaturaTipiAdi(F->EFATURA_TIPI);
      Info->Profileid = DkUBL::SenaryoAdi(F->SENARYO);
      Info->DocumentCurrency = F->HEDEF_PARABIRIMI_KODU;
      // An indent of -1 makes Qt write the XML with no added whitespace.
      Info->XML = U.XMLDoc().toString(-1);
    }
  } catch (const std::exception &E) {
    // 3. Any error.
    Info->ErrorCode = 1;
    Info->ServiceResult = Error;
    Info->StatusDescription = QnbcMessage(E);
  }
  return Info;
}

// Exceptions of the download and of the file work reach the caller. A failure to read the invoice
// information does not: it is only marked in the returned Info, and the PDF is written all the
// same.
std::unique_ptr<DkEF_InvoiceInfo> TDkEFatura_QNB::GetInvoicePDF(const QString &aGUID, const QString &aPDFFileName,
                                                                bool aEArchive, TIslemYonu AFaturaYonu) {
  // 1. The PDF.
  QByteArray Bytes;
  // The direction counts only for ordinary invoices: IyGiden takes the outgoing archive, any other
  // value the incoming one.
  if (aEArchive)
    Bytes = Srv().earsiv_faturaSorgula(QString(), aGUID, 3);
  else if (AFaturaYonu == IyGiden)
    Bytes = Srv().gidenBelgeleriIndirEttn(QString(), aGUID, QStringLiteral("PDF"), uEFatura);
  else
    Bytes = Srv().gelenBelgeleriIndirExt(QString(), aGUID, QStringLiteral("PDF"), uEFatura);
  // 2. The invoice's information.
  std::unique_ptr<DkEF_InvoiceInfo> Info = GetInvoice(aEArchive, aGUID);
  // 3. The file.
  QFile::remove(DkEGenelU::TempFolder() + QStringLiteral("TempPDF.zip"));
  // The old file is removed only after the download has succeeded, so a failed request leaves the
  // existing PDF in place.
  QFile::remove(aPDFFileName);
  // The e-archive PDF arrives as plain bytes, the others inside a zip.
  if (aEArchive)
    DkEGenelU::BytesToFile(Bytes, aPDFFileName);
  else
    QnbcCopyOver(QnbcUnpack(Bytes, QStringLiteral("TempPDF.zip")), aPDFFileName);
  return Info;
}

// Joins two sources: the invoice number comes from the document, the status from a separate query
// by ETTN.
std::unique_ptr<DkEF_InvoiceState> TDkEFatura_QNB::CheckInvoiceState(const QString &aGUID) {
  auto State = std::make_unique<DkEF_InvoiceState>();
  try {
    // 1. The invoice and its status by its ETTN.
    const std::unique_ptr<DkEF_InvoiceInfo> Info = GetInvoice(false, aGUID);
    // This has to follow GetInvoice, which makes requests on the same service; the other way
    // round, ReadBelgeDurum would find the reply to a download.
    Srv().gidenBelgeDurumSorgulaEttn(QString(), aGUID);
    const TBelgeDurum D = ReadBelgeDurum(QStringLiteral("gidenBelgeDurumSorgulaEttn"));
    // 2. The state.
    State->UUID = aGUID;
    State->InvoiceId = Info->InvoiceId;
    // The code of the sending answer is translated to the status values shared by the integrator
    // clients, and its text is passed on unchanged.
    State->StatusCode = DkEGenelU::StatusFromGIBCode(D.gonderimCevabiKodu);
    State->ServiceResultDescription = D.gonderimCevabiDetayi;
    State->ServiceResult = Successful;
    State->ErrorCode = 0;
  } catch (const std::exception &E) {
    State->ServiceResult = Error;
    State->ServiceResultDescription = QnbcMessage(E);
  }
  return State;
}

std::unique_ptr<DkEF_EArchiveInvoiceState> TDkEFatura_QNB::CheckEArchiveState(const QString &) { return nullptr; }

// Tests only that both values are present; the server is not asked.
bool TDkEFatura_QNB::CheckUserInfo() { return !FUserName.isEmpty() && !FPassword.isEmpty(); }

// Makes one list request, then at least two more for each listed invoice, so the time grows with
// the length of the list. A failure that throws ends the loop, and the caller gets the Error
// result together with the invoices read so far.
std::unique_ptr<DkEF_InvoicePack> TDkEFatura_QNB::GetAvaliableInvoice() {
  auto Pack = std::make_unique<DkEF_InvoicePack>();
  Pack->ServiceResult = Successful;
  Pack->ErrorCode = 0;
  try {
    // 2. The listed invoices, each read and its answer status asked.
    Srv().gelenBelgeleriListeleExt(QString(), uEFatura);
    // The identifiers are copied out first, because the requests in the loop below bring new
    // replies into the service.
    QStringList Ettns;
    const QDomElement L = TQNBService::FindPath(Srv().ResXML().documentElement(),
                                                {QStringLiteral("S:Body"), QStringLiteral("ns2:gelenBelgeleriListeleExtResponse")});
    for (QDomElement C = L.firstChildElement(); !C.isNull(); C = C.nextSiblingElement())
      Ettns << QnbcText(C, QStringLiteral("ettn"));
    for (const QString &Ettn : Ettns) {
      std::unique_ptr<DkEF_InvoiceInfo> Info = GetInvoice(false, Ettn);
      Srv().gelenBelgeDurumSorgula(QString(), Info->UUID, uEFatura);
      const QDomElement R = TQNBService::FindPath(
          Srv().ResXML().documentElement(),
          {QStringLiteral("S:Body"), QStringLiteral("ns2:gelenBelgeDurumSorgulaResponse"), QStringLiteral("return")});
      TFaturaDurum D;
      D.yanitDetayi = QnbcText(R, QStringLiteral("yanitDetayi"));
      D.yanitDurumu = QnbcText(R, QStringLiteral("yanitDurumu"));
      D.yanitGonderimCevabiKodu = QnbcText(R, QStringLiteral("yanitGonderimCevabiKodu"));
      D.yanitGonderimDurumu = QnbcText(R, QStringLiteral("yanitGonderimDurumu"));
      // 3. An answered one is dropped.
      if (D.yanitDurumu == QLatin1String("1"))
        continue;
      // An answer status of "0" gives 25; any other value that gets this far, an empty one
      // included, gives 0. "1" was dropped above.
      Info->StatusCode = D.yanitDurumu == QLatin1String("0") ? 25 : 0;
      Pack->Invoices.push_back(std::move(Info));
    }
  } catch (const std::exception &E) {
    // 4. Any error; what was appended stays.
    Pack->ErrorCode = 1;
    Pack->ServiceResultDescription = QnbcMessage(E);
    Pack->ServiceResult = Error;
  }
  return Pack;
}

// Counts what the service lists, without asking for answer statuses. With 5 listed and 2 of them
// answered this gives 5, while GetAvaliableInvoice returns 3. Exceptions reach the caller.
int TDkEFatura_QNB::GetAvaliableInvoiceCount() {
  Srv().gelenBelgeleriListeleExt(QString(), uEFatura);
  const QDomElement L = TQNBService::FindPath(Srv().ResXML().documentElement(),
                                              {QStringLiteral("S:Body"), QStringLiteral("ns2:gelenBelgeleriListeleExtResponse")});
  int N = 0;
  for (QDomElement C = L.firstChildElement(); !C.isNull(); C = C.nextSiblingElement())
    ++N;
  return N;
}

void TDkEFatura_QNB::GetInvoiceXML(const QString &, const QString &) {}

// Serves incoming invoices only, with no attempt at the outgoing ones as in GetInvoice. An
// existing aXMLName is replaced, and an archive without files throws.
void TDkEFatura_QNB::GetInvoiceUBL(const QString &aGUID, const QString &aXMLName) {
  const QByteArray Bytes = Srv().gelenBelgeleriIndirExt(QString(), aGUID, QStringLiteral("UBL"), uEFatura);
  QFile::remove(DkEGenelU::TempFolder() + QStringLiteral("TempUBL.zip"));
  QnbcCopyOver(QnbcUnpack(Bytes, QStringLiteral("TempUBL.zip")), aXMLName);
}

// Builds the answer document for an incoming invoice and sends it. The result is true or an
// exception, never false, so callers must be ready to catch.
bool TDkEFatura_QNB::Respond(const QString &aGUID, bool AAccept, const QString &ADescription) {
  try {
    // 1. The invoice read back.
    const QString File = DkEGenelU::TempFolder() + QStringLiteral("TempUBL.Xml");
    // An earlier invoice's file must not be left here, or the answer could be made for the wrong
    // one.
    QFile::remove(File);
    GetInvoiceUBL(aGUID, File);
    if (!QFile::exists(File))
      throw Exception(QStringLiteral("Fatura Bulunamadı."));
    // 2. The answer.
    TDkUBL U;
    if (!U.LoadFromXML(File))
      throw Exception(QStringLiteral("Fatura Bulunamadı."));
    const TFatura *F = U.Fatura();
    TDkUBLCevap C;
    C.KabulEdildi = AAccept;
    C.Aciklama = ADescription;
    C.FaturaUUID = aGUID;
    C.FaturaTarihi = F->FATURA_TARIHI;
    // The roles turn round: the assigned sender, who received the invoice, sends the answer, and
    // the invoice's sender becomes its recipient.
    C.Gonderici()->VKnTCKn = Gonderici.VKNTCKN;
    C.Gonderici()->TicariUnvan = Gonderici.TICARI_UNVANI;
    C.Gonderici()->Il = Gonderici.ILI;
    C.Gonderici()->Ilce = Gonderici.ILCESI;
    if (F->GONDEREN) {
      C.Alici()->VKnTCKn = F->GONDEREN->VERGI_NO;
      C.Alici()->TicariUnvan = F->GONDEREN->TICARI_UNVANI;
      C.Alici()->Il = F->GONDEREN->ILI;
      C.Alici()->Ilce = F->GONDEREN->ILCESI;
    }
    // Comes after all the fields are set and before XML and XMLBase64 are read below.
    C.Hazirla();
    // 3. The answer sent.
    TBelge B;
    B.vergiTcKimlikNo = Gonderici.VKNTCKN;
    B.belgeTuru = btUYGULAMA_YANITI_UBL;
    B.belgeNo = F->FATURA_NO;
    B.veri = C.XMLBase64;
    // The hash is taken over the XML itself, not over the Base64 text that travels in veri.
    B.belgeHash = DkEGenelU::MD5Hex(C.XML);
    Srv().belgeGonder(QString(), B);
    return true;
  } catch (const std::exception &E) {
    // 4. Raised again as a plain error.
    throw Exception(QnbcMessage(E));
  }
}

bool TDkEFatura_QNB::AcceptInvoice(const QString &aGUID) { return Respond(aGUID, true, QString()); }

// The receipt call comes first, and if it throws, no rejection is sent. If the answer fails
// afterwards, the receipt call has already been made and is not undone. AcceptInvoice makes no
// such call.
bool TDkEFatura_QNB::RejectInvoice(const QString &aGUID, const QString &aDescription) {
  InvoiceToArchive(aGUID);
  return Respond(aGUID, false, aDescription);
}

void TDkEFatura_QNB::InvoiceToArchive(const QString &aGUID) { Srv().belgelerAlindi(QString(), aGUID, uEFatura); }

// Passes the event on to the assigned handler. Without one the event is dropped, and the result is
// found only in the object that the send returns.
void TDkEFatura_QNB::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  if (FProcessEvents)
    FProcessEvents(AEventCode, AState, AResultObject);
}

std::unique_ptr<DkEF_InvoicePack> TDkEFatura_QNB::GetAvaliableInvoiceByDate(TDateTime, TDateTime) { return nullptr; }

std::unique_ptr<DkEF_InvoiceState> TDkEFatura_QNB::CheckInvoiceStateWithReconciliationID(const QString &) {
  return nullptr;
}
