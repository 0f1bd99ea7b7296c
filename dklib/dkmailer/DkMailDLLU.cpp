/*
 * Loads the mail library at run time and calls it through plain function pointers. RegisterDLL
 * fills the pointers or leaves them all null, and the wrapper methods test DLLHandle before they
 * use one. Texts cross the border as UTF-16 pointers into QStrings that the caller keeps alive for
 * the length of the call. Status texts come back through StatusThunk, which finds its object by
 * the pointer handed over in RegisterDLL; Unbind withdraws it before the library is unloaded.
 */
#include "dklib/dkmailer/DkMailDLLU.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// The pointer belongs to S: it ends with S or with the next change to it, so a temporary must not
// be passed if the pointer is to outlast the statement.
const char16_t *MailDLLMetin(const QString &S) { return reinterpret_cast<const char16_t *>(S.utf16()); }

// A text list as the library takes it: the pointers stay valid while the list lives.
struct TMailDLLListe {
  explicit TMailDLLListe(const QStringList &AList) : Metinler(AList) {
    // The pointers go into the struct's own copy of the list, not into the caller's.
    for (const QString &S : Metinler)
      Isaretciler.push_back(MailDLLMetin(S));
  }
  const char16_t *const *Dizi() const { return Isaretciler.empty() ? nullptr : Isaretciler.data(); }
  // The index of the last text, not the count: 3 texts give 2, none gives -1.
  int Son() const { return int(Isaretciler.size()) - 1; }
  QStringList Metinler;
  std::vector<const char16_t *> Isaretciler;
};

} // namespace

void TSendData::Clear() {
  Priority = 2;
  ReceiverMail.clear();
  SenderMail.clear();
  HtmlText.clear();
  DisplayText.clear();
  Subject.clear();
  ReadMore = false;
  Files.clear();
  HtmlFiles.clear();
  HtmlFilesContentIds.clear();
}

TMailDLL::TMailDLL(TComponent *AOwner) : TComponent(AOwner), FSendData(std::make_unique<TSendData>()) {}

// Takes the object's pointer back from the library, which would otherwise go on calling a
// destroyed object.
TMailDLL::~TMailDLL() { Unbind(); }

// The address of the QLibrary object, not a system handle; of use only as a "loaded" flag.
std::uintptr_t TMailDLL::DLLHandle() const {
  return FLibrary && FLibrary->isLoaded() ? reinterpret_cast<std::uintptr_t>(FLibrary.get()) : 0;
}

void TMailDLL::Unbind() {
  // Has to come while the library is still loaded. The pointer can be null here when RegisterDLL
  // gives up on a library without this entry.
  if (DLLHandle() && AddStatusEvent)
    AddStatusEvent(nullptr, nullptr);
  SetSettings = nullptr;
  Connect = nullptr;
  Disconnect = nullptr;
  Send = nullptr;
  SendRaw = nullptr;
  AddStatusEvent = nullptr;
  IdMessageLoadFromFile = nullptr;
  IdMessageSaveToFile = nullptr;
  Connected = nullptr;
  if (FLibrary && FLibrary->isLoaded())
    FLibrary->unload();
  FLibrary.reset();
}

void TMailDLL::RegisterDLL() {
  // Makes a repeated call start from nothing, for instance after DllFilePath has changed.
  Unbind();
  const QString File = QDir(DllFilePath).filePath(DllFileName());
  if (!QFileInfo(File).isFile())
    return;
  FLibrary = std::make_unique<QLibrary>(File);
  if (!FLibrary->load()) {
    FLibrary.reset();
    return;
  }
  auto Bind = [this](auto &AEntry, const char *AName) {
    // The type comes from the member, so its signature in the header must match the library's
    // function; resolve checks the name only.
    AEntry = reinterpret_cast<std::remove_reference_t<decltype(AEntry)>>(FLibrary->resolve(AName));
    return AEntry != nullptr;
  };
  // Every entry is looked up, also after a missing one.
  const bool Bound[] = {Bind(SetSettings, "SetSettings"),
                        Bind(Connect, "Connect"),
                        Bind(Disconnect, "Disconnect"),
                        Bind(Send, "Send"),
                        Bind(SendRaw, "Send2"),
                        Bind(AddStatusEvent, "AddStatusEvent"),
                        Bind(IdMessageLoadFromFile, "IdMessageLoadFromFile"),
                        Bind(IdMessageSaveToFile, "IdMessageSaveToFile"),
                        Bind(Connected, "Connected")};
  const bool All = std::all_of(std::begin(Bound), std::end(Bound), [](bool B) { return B; });
  // A library without all of them is not used at all.
  if (!All) {
    Unbind();
    return;
  }
  // A C callback carries no object, so this travels as the first argument of StatusThunk.
  AddStatusEvent(reinterpret_cast<void *>(&TMailDLL::StatusThunk), this);
}

void TMailDLL::StatusThunk(void *ASelf, const char16_t *AText) {
  auto *Self = static_cast<TMailDLL *>(ASelf);
  if (Self->OnStatus)
    Self->OnStatus(AText ? QString::fromUtf16(AText) : QString());
}

QString TMailDLL::BodyArgument(const QString &AHtmlText) {
  QString T = AHtmlText;
  // The pair goes first: "a\r\nb" becomes "a^Mb" and then "base64:YV5NYg==". With the single
  // characters first it would give two marks for one break.
  T.replace(QLatin1String("\r\n"), QLatin1String("^M"));
  T.replace(QLatin1Char('\r'), QLatin1String("^M"));
  T.replace(QLatin1Char('\n'), QLatin1String("^M"));
  return QStringLiteral("base64:") + QString::fromLatin1(T.toUtf8().toBase64());
}

int TMailDLL::Send2(TSendData *D, bool ASend) {
  if (!DLLHandle() || !D)
    return -1;
  // Body and the lists are named locals because their pointers must hold until Send returns.
  const QString Body = BodyArgument(D->HtmlText);
  const TMailDLLListe Files(D->Files), Html(D->HtmlFiles), Ids(D->HtmlFilesContentIds), CC(D->CCList),
      BCC(D->BCCList);
  return Send(MailDLLMetin(D->ReceiverMail), MailDLLMetin(D->ReceiptRecipient), MailDLLMetin(D->SenderMail), MailDLLMetin(Body), MailDLLMetin(D->DisplayText),
              MailDLLMetin(D->Subject), D->ReadMore, Files.Dizi(), Files.Son(), Html.Dizi(), Html.Son(), Ids.Dizi(), Ids.Son(),
              CC.Dizi(), CC.Son(), BCC.Dizi(), BCC.Son(), D->Priority, ASend);
}

void TMailDLL::Ayarla(int APort, const QString &AHost, const QString &AUser, const QString &APassword, bool ASSL,
                      int ATimeOut) {
  if (DLLHandle())
    SetSettings(APort, MailDLLMetin(AHost), MailDLLMetin(AUser), MailDLLMetin(APassword), ASSL, ATimeOut);
}

QString TMailDLL::Gonder() {
  if (!DLLHandle())
    return QStringLiteral("DkMail.so");
  const char16_t *R = SendRaw();
  return R ? QString::fromUtf16(R) : QString();
}

void TMailDLL::Kaydet(const QString &AFileName) {
  if (DLLHandle())
    IdMessageSaveToFile(MailDLLMetin(AFileName));
}

void TMailDLL::Yukle(const QString &AFileName) {
  if (DLLHandle())
    IdMessageLoadFromFile(MailDLLMetin(AFileName));
}
