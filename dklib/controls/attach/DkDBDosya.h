#pragma once
// TDkDBResDosya: the attachment store. Files and pictures of any record are rows of table
// DOSYA in the file database, tied to their owner by the owner key BAGKODU:
//
//   | owner                                   | BAGKODU                                    |
//   |-----------------------------------------|--------------------------------------------|
//   | company logo                            | "FIRMALOGO"                                |
//   | files of a record (the attachment form) | owner kind, "_", owner code in decimal     |
//   | report designs in the database          | the report's definition text + "_1"        |
//   | picture of a current-account card       | "CARI" + the account's BLKODU              |
//
// DOSYA: BLKODU (from DOSYA_GEN), BAGKODU, DOSYAADI (file name with its extension, at most
// 75 characters), ACIKLAMA, OZELKODU ("UNZIPPED": content stored as it is), WEBDE_GORUNSUN
// (1/0), FILEDATA (the file as one zlib stream). DOSYA_DETAY: BLMASKODU (the file's
// BLKODU), DETAY_KODU (a detail code, read as text).
//
// The store has its own connection and transaction; Open copies the driver and the
// parameters of a source connection and names the file database. Its record query
// (KayitQuery, "SELECT * FROM DOSYA WHERE  BAGKODU=:P1") fills an empty BLKODU before it
// posts: through NewKoduFieldIB with the generator name and IBX transaction the last
// DosyaEkle was given when both were given, otherwise through NewKoduField with
// DOSYA_GEN on the own connection.
//
// Errors: deletes and DosyaDetayEkle hide theirs (SQLCalistir1); opening the queries,
// counting and adding raise. Over the size limit DosyaEkle tells the user and stores
// nothing. UI thread only.
//
// The program has one store, gDkDBResDosya, made by the main form at start-up and opened
// on the file database after the login.
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class TADTransaction;
class TDkAdConnection;
class TDkAdQuery;
class TIBTransaction;

// The variant action of the attachment form: the form, the variant code, the file's BLKODU.
using TEventVaryant = std::function<void(TObject *Sender, const QString &AVaryantKodu, qint64 ABlKodu)>;

class TDkDBResDosya : public TComponent, public IDkFileCount {
public:
  explicit TDkDBResDosya(TComponent *AOwner = nullptr);
  ~TDkDBResDosya() override;
  QString ClassName() const override { return QStringLiteral("TDkDBResDosya"); }

  // The record query's own statement (the attachment form puts it back when it closes).
  static const QString KayitSQL;

  TDkAdConnection *AdConnection() const { return FAdConnection.get(); }
  TADTransaction *Transaction() const { return FTransaction.get(); }
  TDkAdQuery *KayitQuery() const { return FKayitQuery.get(); }
  // Owned by the application object (other parts look files up by owner key with it).
  TDkAdQuery *FiltreQuery() const { return FFiltreQuery; }

  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

  // The longer side of an added picture becomes this size; 0: not scaled.
  int ImageMaxWidth = 0;
  // Whether DosyaEkle offers the crop dialog first.
  bool DoCropImage = true;
  // Title of the attachment form; empty: "KARTA AİT DÖKUMAN VE DOSYALAR" (translated).
  QString FormTitle;
  TEventVaryant OnVaryantEvent;
  // DOSYAADI of the report design picked in the attachment form's design mode.
  QString SecilenDosya;

  // Keeps ADkGenel and points the own connection at DatabaseName with SourceDB's driver
  // and parameters; connects only with Connected (a failure raises the connection error).
  void Open(TDkAdConnection *SourceDB, TDkGenelCmp *ADkGenel, const QString &DatabaseName, bool Connected);
  void ReOpen();
  void Close();

  // Stores FileName under BagKodu (cropped first when DoCropImage); MaxFileSize: limit of
  // the compressed content in KB, 0 none. PhysGenName and IBNewKoduTr are kept for the
  // before-post rule (each call replaces them, empty ones too). Commits.
  void DosyaEkle(const QString &FileName, const QString &BagKodu, int MaxFileSize = 0,
                 const QString &PhysGenName = QString(), TIBTransaction *IBNewKoduTr = nullptr);
  // Every file of the owner key, after their detail rows.
  void DosyaSil(const QString &BagKodu);
  // The detail rows of one file (ABlKodu > 0) or of every file of the owner key.
  void DosyaDetaySil(const QString &ABagKodu, qint64 ABlKodu);
  // Runs the whole text of the list as one statement on the own connection.
  void DosyaDetayEkle(TStrings *ASQL);
  // Appends DETAY_KODU of every detail row of the file (AList is not cleared).
  void DosyaDetayList(qint64 ABlKodu, TStrings *AList);

  // Picture targets are what GDBFileLoad fills (a TImage, an IDkGraphicTarget, an
  // IDkImage32, an IDkPdfViewer, a TBlobField). Without a picture to load a TImage or an
  // IDkGraphicTarget is cleared.
  // The one picture of the owner key; false (and cleared) unless exactly one row.
  bool ResimOku(const QString &BagKodu, TComponent *Image);
  // The picture of the row BlKodu; false when there is no such row.
  bool ResimOku2(qint64 BlKodu, TComponent *Image);
  // The first file of the owner key whose extension (as written, with its dot) is one of
  // Extensions exactly.
  bool ResimOku3(const QString &BagKodu, TComponent *Image, const QStringList &Extensions);

  // Opens FiltreQuery on the owner key; true when it has rows.
  bool FiltreKonumlan(const QString &BagKodu);
  // Number of files of the owner key.
  int GetRecordCount(const QString &BagKodu) override;

  // Shows the attachment form modally for the files of one owner record (owner key:
  // MasterTip, "_", MasterKod); the rights allow adding, editing and deleting. ImageList
  // and KapatIconIndex are not used. Afterwards SecilenDosya holds the design picked with
  // "Seç" (empty otherwise).
  void ExecuteKayitForm(const QString &KayitCaption, const QString &MasterTip, qint64 MasterKod, bool YEkleme,
                        bool YDuzenleme, bool YSilme, TImageList *ImageList = nullptr, int KapatIconIndex = -1,
                        bool WEBdeGrns = false, TNotifyEvent ARunShowEvent = nullptr,
                        const QString &AVaryantKodu = QString());

private:
  void BeforePostKayit(TDataSet *ADataSet);
  // A temporary query on the own connection, opened with P1 = AKey.
  std::unique_ptr<TDkAdQuery> OpenOnKey(const QString &ASql, qint64 AKey);
  void LoadOrClear(TDataSet *ADataSet, bool ALoad, TComponent *AImage);
  TDkGenelCmp *Genel() const;

  std::unique_ptr<TDkAdConnection> FAdConnection;
  std::unique_ptr<TADTransaction> FTransaction;
  std::unique_ptr<TDkAdQuery> FKayitQuery;
  TDkAdQuery *FFiltreQuery = nullptr;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  QString FPhysGenName;
  TIBTransaction *FIBNewKoduTr = nullptr;
};

// The program's store (made by the main form; nullptr before).
extern TDkDBResDosya *gDkDBResDosya;
