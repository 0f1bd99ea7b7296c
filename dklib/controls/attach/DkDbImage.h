#pragma once
// TDkDbImage: a panel that shows one picture kept in a blob column of a table and lets
// the user add, replace, remove and enlarge it. The row: the match column equals the
// match value (as text or as a number), which is the master field's value as text
// (master dataset open) and which OnDk_GetMatchValue may replace; of several rows the last
// one counts. Content is zlib-compressed unless Dk_UseZip is off. Decoders are tried in
// the order JPEG, PNG, bitmap, GIF, icon, metafile; unreadable content leaves the display
// hidden (the caption "Resim Yok" shows).
//
// The connection is an AnyDAC connection (a query on it and its transaction) or an IBX
// database (an IBX dataset on its default transaction); with another class the table
// counts as opened but nothing is read or written. Missing settings, or a connection
// that is neither connected nor has a transaction: nothing happens.
//
// Adding asks to delete a shown picture first ("Bu fotoğrafı silmek istediğinizden emin
// misiniz?"); No keeps it and adds nothing. The key column is filled from the generator
// (MS SQL Server: NewKoduMSSQL; Firebird: NewKoduFBIB / NewKoduFB). After a change the
// picture is reloaded. A master change to the value seen last does not reload.
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"
#include "dklib/core/general/DkGenelU.h"

#include <QString>
#include <functional>
#include <memory>

class QFileDialog;
class TButton;
class TDataSet;
class TDataSource;
class TDkAdQuery;
class TFieldDataLink;
class TIBDataSet;

namespace DkDbImage {
// How the match value is compared.
enum TMatchKind { StString, StInteger };
// What OnAction is told.
enum TDkImageAction { AAInsert, AADelete };
} // namespace DkDbImage

// The tool strip of the picture panel; its panel sits at the bottom of the picture panel.
class TDkDbImageMenu : public TForm {
  Q_OBJECT
public:
  explicit TDkDbImageMenu(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkDbImageMenu"); }
  TPanel *Panel1;
  TButton *BtnEkle;
  TButton *BtnGoster;
  TButton *BtnKaldir;
  TButton *BtnWebCam;
  TButton *BtnManual;
};

class TDkDbImage : public TPanel {
  Q_OBJECT
public:
  explicit TDkDbImage(TComponent *AOwner = nullptr);
  ~TDkDbImage() override;
  QString ClassName() const override { return QStringLiteral("TDkDbImage"); }

  // Settings.
  TComponent *Dk_Image_Database() const { return FDatabase; }
  void SetDk_Image_Database(TComponent *AValue) { FDatabase = AValue; }
  DkGenel::TDatabaseType Dk_Image_Db_Kind = DkGenel::dbtFirebird;
  QString Dk_Image_Table;
  QString Dk_Image_DataField;
  QString Dk_MatchFieald;
  DkDbImage::TMatchKind Dk_Match_Kind = DkDbImage::StString;
  QString Dk_Image_PKName;
  QString Dk_Image_GenName;
  bool Dk_UseZip = true;
  bool Dk_AutoLoad() const { return FAutoLoad; }
  // On: reloads; off: clears.
  void SetDk_AutoLoad(bool AValue);
  bool Dk_AutoLoad_ShowButton() const { return FShowButton; }
  void SetDk_AutoLoad_ShowButton(bool AValue);
  bool Dk_ShowTool() const { return FShowTool; }
  void SetDk_ShowTool(bool AValue);
  bool Dk_LigthBox = false;
  int Dk_LigthBoxOpacity = 100;
  TDataSource *Dk_Master_DataSource() const;
  void SetDk_Master_DataSource(TDataSource *AValue);
  QString Dk_Master_DataField() const;
  void SetDk_Master_DataField(const QString &AValue);
  TImage *Dk_Image() const { return FImage; }
  QFileDialog *Dk_OpenPictureDialog() const { return FOpenDialog; }

  // Events.
  std::function<void(TObject *Sender, QString &AValue)> OnDk_GetMatchValue;
  std::function<void(TDataSet *ADataSet)> OnDk_BeforePost;
  std::function<void(TDataSet *ADataSet)> OnDk_BeforeDelete;
  std::function<void(TImage *AImage)> OnDk_AfterLoadImage;
  std::function<void(DkDbImage::TDkImageAction AAction)> OnAction;

  // The general component: translation, database kind, caption "Resim Yok".
  void SetComponent(TDkGenelCmp *ADkGenelCmp);
  // Loads the picture.
  void Execute();
  // Adds a picture: from the open dialog, or the camera's "WebCam.jpg".
  void AddPicture(bool AFromCamera);
  // Removes the shown picture after the question.
  void RemovePicture();
  // Takes a picture with the camera form and adds it.
  void WebCam();
  // The picture at full size in a window of its own ("Resim eklenmemiş." without one).
  void ShowFullSize();
  // Whether a picture is shown.
  bool PictureShown() const { return FShown; }
  // The master-change step (the data link runs it).
  void MasterChanged();

  TDkDbImageMenu *Menu() const { return FMenu; }

protected:
  void resizeEvent(QResizeEvent *AEvent) override;
  bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
  void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
  // Opens the table on the match value; false when it cannot.
  bool OpenTable();
  // The dataset in use (nullptr for another connection class).
  TDataSet *DataSet() const;
  TDkGenelCmp *Genel() const;
  QString _(const QString &AText) const;
  void Commit();
  void LayoutTool();

  TComponentRef<TComponent> FDatabase{this};
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  TImage *FImage;
  QFileDialog *FOpenDialog;
  TDkDbImageMenu *FMenu;
  std::unique_ptr<TDkAdQuery> FQuery;
  std::unique_ptr<TIBDataSet> FIBDataSet;
  std::unique_ptr<TFieldDataLink> FMasterLink;
  TDataSet *FUsed = nullptr;
  QString FCondition;
  QVariant FMatchValue;
  QString FLastMaster;
  bool FLastMasterKnown = false;
  bool FShown = false;
  bool FDestroying = false;
  bool FAutoLoad = true;
  bool FShowButton = false;
  bool FShowTool = true;
};
