#pragma once
// Shared pieces of the attachment tests: a store opened on a fresh copy of the file
// database, rows read through a connection of their own, pictures and zlib streams made
// in the test, and the messages of the general component caught.
#include "dklib/controls/attach/DkDBDosya.h"
#include "dklib/core/data/DkAdConnectionU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/db/ADQuery.h"
#include "platform/db/Fields.h"
#include "platform/db/IBDatabase.h"
#include "testing/DkTestConnection.h"
#include "testing/HotelDatabase.h"
#include "testing/TestHome.h"
#include "testing/ZlibBytes.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QVariantList>
#include <gtest/gtest.h>
#include <memory>

#include <dlfcn.h>

namespace AttachTest {

inline QByteArray ReadBytes(const QString &AFile) {
  QFile F(AFile);
  return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

inline void WriteBytes(const QString &AFile, const QByteArray &AData) {
  QDir().mkpath(QFileInfo(AFile).absolutePath());
  QFile F(AFile);
  ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate)) << AFile.toStdString();
  F.write(AData);
}

// SANE's "test" backend for the scanner: Debian's dll.conf does not enable it, so
// SANE_CONFIG_DIR points at a folder of the tests' own whose dll.conf names it. The
// backend is also kept loaded for the life of the test program (the dll backend unloads
// it at sane_exit), so that the leak check names it for the memory it keeps.
inline void UseSaneTestBackend() {
  static QTemporaryDir Config;
  static bool Done = false;
  if (Done)
    return;
  Done = true;
  WriteBytes(Config.path() + QStringLiteral("/dll.conf"), "test\n");
  qputenv("SANE_CONFIG_DIR", Config.path().toLocal8Bit());
  dlopen("/usr/lib/x86_64-linux-gnu/sane/libsane-test.so.1", RTLD_NOW | RTLD_NODELETE);
}

// A picture with four coloured quarters, so that turns and cuts show.
inline QImage Quarters(int AWidth, int AHeight) {
  QImage Img(AWidth, AHeight, QImage::Format_RGB32);
  for (int Y = 0; Y < AHeight; ++Y)
    for (int X = 0; X < AWidth; ++X) {
      const bool R = X >= AWidth / 2, B = Y >= AHeight / 2;
      Img.setPixelColor(X, Y, R ? (B ? Qt::blue : Qt::red) : (B ? Qt::yellow : Qt::green));
    }
  return Img;
}

inline QByteArray PictureBytes(const QImage &AImage, const char *AFormat) {
  QByteArray Data;
  QBuffer B(&Data);
  B.open(QIODevice::WriteOnly);
  AImage.save(&B, AFormat);
  return Data;
}

// The rows of a statement as a connection of its own sees them (blobs as bytes).
inline QVector<QVariantList> Rows(const QString &ADatabase, const QString &ASql) {
  auto Con = Testing::OpenConnection(ADatabase);
  TADQuery Q;
  Q.SetConnection(Con.get());
  Q.SQL()->SetText(ASql);
  Q.Open();
  QVector<QVariantList> R;
  for (Q.First(); !Q.Eof(); Q.Next()) {
    QVariantList Row;
    for (TField *F : Q.Fields())
      Row << (F->IsNull() ? QVariant() : F->DataType() == ftBlob ? QVariant(F->AsBytes()) : F->AsVariant());
    R << Row;
  }
  return R;
}

// An IBX database on the file and its transaction (the transaction made the default).
inline void OpenIbx(TIBDatabase &ADb, TIBTransaction &ATrs, const QString &APath) {
  ADb.DatabaseName = APath;
  ADb.Params()->Add(QStringLiteral("user_name=") + Testing::CUser);
  ADb.Params()->Add(QStringLiteral("password=") + Testing::CPassword);
  ADb.LoginPrompt = false;
  ATrs.SetDefaultDatabase(&ADb);
  ADb.SetDefaultTransaction(&ATrs);
}

// Runs statements on a connection of its own and commits.
inline void Exec(const QString &ADatabase, const QStringList &AStatements) {
  auto Con = Testing::OpenConnection(ADatabase);
  for (const QString &S : AStatements)
    Con->ExecSQL(S);
}

// The messages the general component shows, caught: the utilities' information boxes and
// the component's own boxes (answered with Answer).
class TMessages {
public:
  explicit TMessages(TDkGenelCmp *AGenel) : FGenel(AGenel) {
    DkGenelUtilHooks().MesajBilgi = [this](TDkGenelCmp *, const QString &M, int, QWidget *) { Shown << M; };
    AGenel->OnMessageHook = [this](bool &AAccept, DkGenel::TMesajHookType AKind, const QString &M, int &AResult) {
      // A check that stops shows its message as information next and aborts.
      if (AKind == DkGenel::mhtMesajBilgiExit || AKind == DkGenel::mhtMesajBilgiExitF) {
        AAccept = false;
        return;
      }
      Shown << M;
      Kinds << AKind;
      AAccept = true;
      AResult = Answer;
    };
  }
  ~TMessages() {
    DkGenelUtilHooks().MesajBilgi = nullptr;
    FGenel->OnMessageHook = nullptr;
  }
  TMessages(const TMessages &) = delete;
  TMessages &operator=(const TMessages &) = delete;
  QStringList Shown;
  QList<DkGenel::TMesajHookType> Kinds;
  int Answer = 6; // IDYES

private:
  TDkGenelCmp *FGenel;
};

// A store on a fresh copy of the file database, not connected until a query needs it.
class StoreFixture : public testing::Test {
protected:
  void SetUp() override {
    Home = Testing::Home();
    Path = Testing::FileDatabase();
    Source = Testing::OpenConnection(Path);
    Genel = std::make_unique<TDkGenelCmp>();
    Store = std::make_unique<TDkDBResDosya>();
    Store->DoCropImage = false;
    Store->Open(Source.get(), Genel.get(), Path, false);
  }
  void TearDown() override {
    Store.reset();
    Genel.reset();
    Source.reset();
  }
  QString File(const QString &AName, const QByteArray &AData) {
    const QString F = Home + QStringLiteral("girdi/") + AName;
    WriteBytes(F, AData);
    return F;
  }
  QVector<QVariantList> Rows(const QString &ASql) const { return AttachTest::Rows(Path, ASql); }

  QString Home, Path;
  std::unique_ptr<TDkAdConnection> Source;
  std::unique_ptr<TDkGenelCmp> Genel;
  std::unique_ptr<TDkDBResDosya> Store;
};

} // namespace AttachTest
