// The tests' stand-in of the mail library: every call is written as one JSON line to
// "<MISAFIRA_HOME>/DkMailKayit.jsonl"; "Send" keeps its receiver, which
// "IdMessageSaveToFile" writes into the file, and "Send2" answers the text of the
// environment variable DK_MAIL_KAYITCI_HATA (none: sent) for the receiver named by
// DK_MAIL_KAYITCI_HATALI (none: for every receiver).
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>

// C linkage keeps the plain function names, by which a library loaded at run time is searched; the
// visibility exports them even when the build hides symbols by default.
#define DKMAIL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The receiver of the current mail, set by "Send" or by loading a file and read by "Send2".
QString Mevcut;
// Holds the text whose address "Send2" returns; the pointer is good until the next "Send2" changes
// it.
QString Sonuc;

// A null pointer is written as "<null>", so the record tells it apart from an empty text.
QString M(const char16_t *A) { return A ? QString::fromUtf16(A) : QStringLiteral("<null>"); }

// ALast is the last index, not the count: 1 means two entries, and -1 gives an empty array without
// reading A.
QJsonArray L(const char16_t *const *A, int ALast) {
  QJsonArray R;
  for (int I = 0; I <= ALast; ++I)
    R.append(M(A[I]));
  return R;
}

void Yaz(const QJsonObject &O) {
  // The file is opened and closed for each line, so a test can read the record right after a call.
  QFile F(QDir(qEnvironmentVariable("MISAFIRA_HOME")).filePath(QStringLiteral("DkMailKayit.jsonl")));
  if (F.open(QIODevice::Append))
    F.write(QJsonDocument(O).toJson(QJsonDocument::Compact) + "\n");
}

} // namespace

DKMAIL_EXPORT void SetSettings(int APort, const char16_t *AHost, const char16_t *AUser, const char16_t *APass,
                               bool ASSL, int ATimeOut) {
  Yaz({{"call", "SetSettings"}, {"port", APort}, {"host", M(AHost)}, {"user", M(AUser)}, {"password", M(APass)},
       {"ssl", ASSL}, {"timeout", ATimeOut}});
}
DKMAIL_EXPORT const char16_t *Connect() {
  Yaz({{"call", "Connect"}});
  // An empty text means success; a literal stays valid after the return.
  return u"";
}
DKMAIL_EXPORT bool Connected() {
  Yaz({{"call", "Connected"}});
  return false;
}
DKMAIL_EXPORT const char16_t *Disconnect(bool ANotify) {
  Yaz({{"call", "Disconnect"}, {"notify", ANotify}});
  return u"";
}
DKMAIL_EXPORT void AddStatusEvent(void *ACode, void *AData) {
  Yaz({{"call", "AddStatusEvent"}, {"set", ACode != nullptr && AData != nullptr}});
}
DKMAIL_EXPORT std::int32_t Send(const char16_t *AReceiver, const char16_t *AReceipt, const char16_t *ASender,
                                const char16_t *ABody, const char16_t *ADisplay, const char16_t *ASubject,
                                bool AReadMore, const char16_t *const *AFiles, int AFilesLast,
                                const char16_t *const *AHtml, int AHtmlLast, const char16_t *const *AIds, int AIdsLast,
                                const char16_t *const *ACC, int ACCLast, const char16_t *const *ABCC, int ABCCLast,
                                std::uint8_t APriority, bool ASendNow) {
  // Each list comes as a pointer and its last index, and both go into the record.
  Mevcut = M(AReceiver);
  Yaz({{"call", "Send"}, {"receiver", M(AReceiver)}, {"receipt", M(AReceipt)}, {"sender", M(ASender)},
       {"body", M(ABody)}, {"display", M(ADisplay)}, {"subject", M(ASubject)}, {"readmore", AReadMore},
       {"files", L(AFiles, AFilesLast)}, {"fileslast", AFilesLast}, {"html", L(AHtml, AHtmlLast)},
       {"htmllast", AHtmlLast}, {"ids", L(AIds, AIdsLast)}, {"idslast", AIdsLast}, {"cc", L(ACC, ACCLast)},
       {"cclast", ACCLast}, {"bcc", L(ABCC, ABCCLast)}, {"bcclast", ABCCLast}, {"priority", APriority},
       {"sendnow", ASendNow}});
  return 0;
}
DKMAIL_EXPORT const char16_t *Send2() {
  const QString Hatali = qEnvironmentVariable("DK_MAIL_KAYITCI_HATALI");
  Sonuc = Hatali.isEmpty() || Hatali == Mevcut ? qEnvironmentVariable("DK_MAIL_KAYITCI_HATA") : QString();
  Yaz({{"call", "Send2"}, {"current", Mevcut}});
  return reinterpret_cast<const char16_t *>(Sonuc.utf16());
}
DKMAIL_EXPORT void IdMessageSaveToFile(const char16_t *AFile) {
  Yaz({{"call", "IdMessageSaveToFile"}, {"file", M(AFile)}});
  QFile F(M(AFile));
  // The receiver is the whole content of the file. Loading it brings the receiver back, so "Send2"
  // can fail for a chosen address even after a save and a load.
  if (F.open(QIODevice::WriteOnly))
    F.write(Mevcut.toUtf8());
}
DKMAIL_EXPORT void IdMessageLoadFromFile(const char16_t *AFile) {
  QFile F(M(AFile));
  // A file that cannot be read leaves no receiver.
  Mevcut = F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()) : QString();
  Yaz({{"call", "IdMessageLoadFromFile"}, {"file", M(AFile)}});
}
