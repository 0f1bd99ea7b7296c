#pragma once
// TMailDLL: the binding of the mail library DkMail.so (DkMail/), loaded at run time from
// DllFilePath. RegisterDLL binds its nine entry points by name; a missing file (or a file
// that lacks one of them) leaves everything unbound and DLLHandle 0. Send2 turns the mail
// record TSendData into the arguments of the library's "Send": texts as zero-terminated
// UTF-16, lists as an array of text pointers with the index of the last one (-1: empty),
// the body as "base64:" + Base64 of its UTF-8 text with every line break made "^M".
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QLibrary;

using TStatusEvent = std::function<void(const QString &AStatusText)>;

class TSendData : public TObject {
public:
  TSendData() { Clear(); }
  // Empties the mail; ReceiptRecipient, CCList and BCCList keep their values.
  void Clear();

  std::uint8_t Priority = 2;
  QString ReceiverMail;
  QString SenderMail;
  QString HtmlText;
  QString DisplayText;
  QString Subject;
  QString ReceiptRecipient;
  bool ReadMore = false;
  QStringList Files;
  QStringList HtmlFiles;
  QStringList HtmlFilesContentIds;
  QStringList CCList, BCCList;
};

class TMailDLL : public TComponent {
public:
  explicit TMailDLL(TComponent *AOwner = nullptr);
  ~TMailDLL() override;
  QString ClassName() const override { return QStringLiteral("TMailDLL"); }

  // The library's file name in its folder.
  static QString DllFileName() { return QStringLiteral("DkMail.so"); }

  QString DllFilePath;
  TStatusEvent OnStatus;
  // Non-zero while the library is loaded and bound.
  std::uintptr_t DLLHandle() const;
  void RegisterDLL();

  // The entry points (callable only while DLLHandle is set).
  using TSetSettings = void (*)(int, const char16_t *, const char16_t *, const char16_t *, bool, int);
  using TTextResult = const char16_t *(*)();
  using TDisconnect = const char16_t *(*)(bool);
  using TAddStatusEvent = void (*)(void *, void *);
  using TFileCall = void (*)(const char16_t *);
  using TConnected = bool (*)();
  using TSend = std::int32_t (*)(const char16_t *, const char16_t *, const char16_t *, const char16_t *,
                                 const char16_t *, const char16_t *, bool, const char16_t *const *, int,
                                 const char16_t *const *, int, const char16_t *const *, int,
                                 const char16_t *const *, int, const char16_t *const *, int, std::uint8_t, bool);
  TSetSettings SetSettings = nullptr;
  TTextResult Connect = nullptr;
  TDisconnect Disconnect = nullptr;
  TSend Send = nullptr;
  TTextResult SendRaw = nullptr;
  TAddStatusEvent AddStatusEvent = nullptr;
  TFileCall IdMessageLoadFromFile = nullptr;
  TFileCall IdMessageSaveToFile = nullptr;
  TConnected Connected = nullptr;

  TSendData *SendData() const { return FSendData.get(); }

  // "Send" with the record's fields and the send-now flag; the library's result (-1 when
  // the library is not bound).
  int Send2(TSendData *ASendData, bool ASend);

  // The calls above with Qt texts.
  void Ayarla(int APort, const QString &AHost, const QString &AUser, const QString &APassword, bool ASSL,
              int ATimeOut);
  QString Gonder(); // SendRaw: "" = sent
  void Kaydet(const QString &AFileName);
  void Yukle(const QString &AFileName);

  // The body argument for a text.
  static QString BodyArgument(const QString &AHtmlText);

private:
  static void StatusThunk(void *ASelf, const char16_t *AText);
  void Unbind();
  std::unique_ptr<QLibrary> FLibrary;
  std::unique_ptr<TSendData> FSendData;
};
