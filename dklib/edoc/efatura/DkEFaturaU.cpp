/*
 * Prepares an outgoing document in the forms the integrator clients send, and switches the client
 * behind the facade. DkEF_SenderType derives its bytes, Base64 text and zip when the text is set,
 * so a client reads finished fields, while the mobile number and the digest are worked out at each
 * call. TDkEFatura builds one client per integrator kind, gives it a callback bound to its own
 * ProcessEvents, and holds that one object through two pointers: FClient to free it and Integrator
 * to call it.
 */
#include "dklib/edoc/efatura/DkEFaturaU.h"

#include "dklib/edoc/efatura/DkEFatura_DTPU.h"
#include "dklib/edoc/efatura/DkEFatura_EDMU.h"
#include "dklib/edoc/efatura/DkEFatura_IZIBIZU.h"
#include "dklib/edoc/efatura/DkEFatura_QNBU.h"
#include "dklib/edoc/efatura/DkEFatura_SUPERU.h"
#include "dklib/edoc/efatura/DkEArsiv_IZIBIZU.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <zip.h>

using namespace DkEFaturaU;

// --- DkEF_SenderType.

DkEF_SenderType::DkEF_SenderType(TComponent *AOwner) : TComponent(AOwner), InternetSatisDetay(new DkEF_InternetSatis) {}

DkEF_SenderType::~DkEF_SenderType() { delete InternetSatisDetay; }

void DkEF_SenderType::SetUBLXML(const QString &AValue) {
  FUBLXML = AValue;
  UBLXMLByteValue = AValue.toUtf8();
  UBLXMLBASE64 = QString::fromLatin1(UBLXMLByteValue.toBase64());

  // The file as the integrators' tools read it: a byte-order mark, every line ended by
  // CR LF.
  QStringList Lines = AValue.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
  // A text that ends in a line break splits into a last empty element, which would add a blank
  // line to the file. "a\nb\n" gives "a", "b" and "", and is written as "a\r\nb\r\n".
  if (!Lines.isEmpty() && Lines.last().isEmpty())
    Lines.removeLast();
  QByteArray File("\xEF\xBB\xBF");
  for (const QString &L : Lines)
    File += L.toUtf8() + "\r\n";
  const QString Folder = DkEGenelU::TempFolder();
  const QString XmlName = Folder + QStringLiteral("EStateUbl.xml");
  const QString ZipName = Folder + QStringLiteral("EStateUbl.zip");
  QFile::remove(XmlName);
  QFile::remove(ZipName);
  {
    // The zip below is filled from File in memory and not from this copy, so it does not depend on
    // this write.
    QFile F(XmlName);
    if (F.open(QIODevice::WriteOnly))
      F.write(File);
  }

  int Err = 0;
  zip_t *Zip = zip_open(QFile::encodeName(ZipName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &Err);
  if (!Zip)
    throw Exception(QStringLiteral("\"%1\" zip dosyası oluşturulamadı.").arg(ZipName));
  // The last argument 0 leaves the buffer owned by File. libzip reads it only in zip_close, so
  // File must stay alive and unchanged until then.
  zip_source_t *Source = zip_source_buffer(Zip, File.constData(), zip_uint64_t(File.size()), 0);
  if (!Source || zip_file_add(Zip, "EStateUbl.xml", Source, ZIP_FL_OVERWRITE) < 0) {
    // The archive takes over the source only when zip_file_add succeeds; after a failure it still
    // has to be freed here.
    if (Source)
      zip_source_free(Source);
    zip_discard(Zip);
    throw Exception(QStringLiteral("\"%1\" zip dosyası oluşturulamadı.").arg(ZipName));
  }
  if (zip_close(Zip) != 0) {
    // A failed zip_close leaves the archive open, so its handle must still be discarded.
    zip_discard(Zip);
    throw Exception(QStringLiteral("\"%1\" zip dosyası oluşturulamadı.").arg(ZipName));
  }
  QFile Z(ZipName);
  if (!Z.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("\"%1\" zip dosyası okunamadı.").arg(ZipName));
  UBLXMLZipByteValue = Z.readAll();
}

QString DkEF_SenderType::Mobil() const {
  if (FMobil.trimmed().isEmpty())
    return QString();
  QString M = FMobil;
  M.remove(QLatin1Char(' '));
  if (M.startsWith(QLatin1Char('+')))
    M.remove(0, 1);
  // The two length tests build on each other, so their order matters: "5321234567" becomes
  // "05321234567" and then "905321234567". A number that already has twelve digits passes both
  // unchanged.
  if (M.size() == 10)
    M.prepend(QLatin1Char('0'));
  if (M.size() == 11)
    M.prepend(QLatin1Char('9'));
  return M;
}

QString DkEF_SenderType::UBLMD5() const { return DkEGenelU::MD5Hex(FUBLXML); }

// --- TDkEFatura.

TDkEFatura::TDkEFatura(TComponent *AOwner) : TComponent(AOwner) {}

TDkEFatura::~TDkEFatura() = default;

void TDkEFatura::SetIntegratorType(DkEGenelU::TEF_IntegratorType AValue) {
  FIntegratorType = AValue;
  TComponent *Client = nullptr;
  IDkEFATURA *Interface = nullptr;
  // ProcessEvents is virtual, so a class derived from the facade receives the events through this
  // same callback.
  const TProcessEvents Events = [this](TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
    ProcessEvents(AEventCode, AState, AResultObject);
  };
  switch (AValue) {
  case DkEGenelU::IT_DTP: {
    auto *Dtp = new TDkEFatura_DTP(this);
    Dtp->FProcessEvents = Events;
    Client = Dtp;
    Interface = Dtp;
    break;
  }
  case DkEGenelU::IT_EDM: {
    auto *Edm = new TDkEFatura_EDM(this);
    Edm->DkEFatura = this;
    Edm->FProcessEvents = Events;
    Client = Edm;
    Interface = Edm;
    break;
  }
  case DkEGenelU::IT_IZIBIZ: {
    auto *Izibiz = new TDkEFatura_IZIBIZ(this);
    Izibiz->DkEFatura = this;
    Izibiz->FProcessEvents = Events;
    // The object behind EArsiv() has a callback of its own, which must be bound as well for its
    // events to reach the facade.
    Izibiz->EArsiv()->ProcessEvents = Events;
    Client = Izibiz;
    Interface = Izibiz;
    break;
  }
  case DkEGenelU::IT_QNB: {
    auto *Qnb = new TDkEFatura_QNB(this);
    Qnb->DkEFatura = this;
    Qnb->FProcessEvents = Events;
    Client = Qnb;
    Interface = Qnb;
    break;
  }
  case DkEGenelU::IT_SUPER: {
    auto *Super = new TDkEFatura_SUPER(this);
    Super->DkEFatura = this;
    Super->FProcessEvents = Events;
    Client = Super;
    Interface = Super;
    break;
  }
  default:
    break;
  }
  if (!Client)
    return;
  // The old client goes only after the new one is complete, so an exception while building leaves
  // FClient and Integrator as they were.
  delete FClient;
  FClient = Client;
  Integrator = Interface;
}

void TDkEFatura::ProcessEvents(TEventType AEventCode, TProcessState AState, TObject *AResultObject) {
  Q_UNUSED(AEventCode);
  Q_UNUSED(AState);
  Q_UNUSED(AResultObject);
}
