/*
 * Shows one picture kept in a table row and lets the user add, replace, remove or enlarge it. A
 * change of the master field reaches MasterChanged, which clears the display and, with automatic
 * loading on, runs Execute. OpenTable is the common first step of loading, adding and removing: it
 * works out the match value, opens the matching rows and leaves the dataset in FUsed. Adding and
 * removing end by forgetting the last master value and calling MasterChanged, so that the display
 * follows the table. FShown tells all of them whether a picture is on view.
 */
#include "dklib/controls/attach/DkDbImage.h"

#include "dklib/controls/attach/DkFotoCekU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/ADConnection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Fields.h"
#include "platform/db/IBQuery.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QtEndian>

#include <cmath>

using namespace DkDbImage;

namespace {

// The whole content of a zlib stream (qUncompress takes a size hint in front of it and
// grows its buffer as needed); empty when it is no zlib stream.
QByteArray Inflate(const QByteArray &AStream) {
  QByteArray Hinted(4, '\0');
  // The hint is four times the stream's size, at most 64 MiB: 1000 bytes give 4000, and 20 MiB
  // give 64 MiB instead of 80. It is written big-endian, as qUncompress expects.
  qToBigEndian<quint32>(quint32(std::min<qsizetype>(AStream.size() * 4, 64 * 1024 * 1024)), Hinted.data());
  return qUncompress(Hinted + AStream);
}

// One zlib stream (header, default level, trailer).
QByteArray Deflate(const QByteArray &AData) { return qCompress(AData).mid(4); }

TButton *ToolButton(TDkDbImageMenu *AMenu, const char *AName, const QString &ACaption) {
  auto *B = new TButton(AMenu);
  B->SetName(QString::fromLatin1(AName));
  B->SetParent(AMenu->Panel1);
  B->SetCaption(ACaption);
  // The caption serves as hint until the menu's constructor sets a longer one for some buttons.
  if (B->Hint().isEmpty())
    B->SetHint(ACaption);
  QFont F = B->font();
  F.setPixelSize(9);
  B->setFont(F);
  return B;
}

// A key press closes the full-size window.
class TFullSizeWindow : public QDialog {
public:
  using QDialog::QDialog;

protected:
  void keyPressEvent(QKeyEvent *) override { accept(); }
};

} // namespace

TDkDbImageMenu::TDkDbImageMenu(TComponent *AOwner) : TForm(AOwner) {
  SetName(QStringLiteral("DkDbImageMenu"));
  // Has to exist before the buttons, because ToolButton places each of them on AMenu->Panel1.
  Panel1 = new TPanel(this);
  Panel1->SetName(QStringLiteral("Panel1"));
  Panel1->SetParent(this);
  Panel1->SetBevelOuter(bvNone);
  BtnEkle = ToolButton(this, "BtnEkle", QStringLiteral("Fotoğraf ekle"));
  BtnGoster = ToolButton(this, "BtnGoster", QStringLiteral("Fotoğrafı orjinal boyutunda göster"));
  BtnKaldir = ToolButton(this, "BtnKaldir", QStringLiteral("Fotoğrafı kaldır"));
  BtnWebCam = ToolButton(this, "BtnWebCam", QStringLiteral("Web Cam"));
  BtnWebCam->SetHint(QStringLiteral("Web kamerasından fotoğraf ekle"));
  BtnManual = ToolButton(this, "BtnManual", QStringLiteral("Manual Load"));
  BtnManual->SetHint(QStringLiteral("Fotoğrafı manuel olarak yükle"));
}

TDkDbImage::TDkDbImage(TComponent *AOwner) : TPanel(AOwner) {
  SetBounds(0, 0, 200, 265);
  SetBevelOuter(bvLowered);
  SetCaption(QStringLiteral("Resim Yok"));

  FImage = new TImage(this);
  FImage->SetName(QStringLiteral("Dk_Image"));
  FImage->SetParent(this);
  FImage->SetAlign(alClient);
  FImage->SetStretch(true);
  FImage->setAutoFillBackground(true);
  QPalette P = FImage->palette();
  P.setColor(QPalette::Window, Qt::white);
  FImage->setPalette(P);
  FImage->setCursor(Qt::PointingHandCursor);
  FImage->Hide();
  // A click: the full-size view of a shown picture, the add of an empty one.
  FImage->installEventFilter(this);

  FOpenDialog = new QFileDialog(this);
  FOpenDialog->setObjectName(QStringLiteral("Dk_OpenPictureDialog"));
  FOpenDialog->setOption(QFileDialog::DontUseNativeDialog);
  FOpenDialog->setFileMode(QFileDialog::ExistingFile);
  FOpenDialog->setNameFilter(QStringLiteral("All (*.jpg *.jpeg *.bmp *.png *.gif *.ico)"));

  // The tool strip.
  FMenu = new TDkDbImageMenu(this);
  // Only the strip moves into this control. The menu form is never shown here; it remains the
  // owner of the strip and its buttons.
  FMenu->Panel1->SetParent(this);
  FMenu->Panel1->SetAlign(alBottom);
  FMenu->BtnEkle->OnClick = [this](TObject *) { AddPicture(false); };
  FMenu->BtnGoster->OnClick = [this](TObject *) { ShowFullSize(); };
  FMenu->BtnKaldir->OnClick = [this](TObject *) { RemovePicture(); };
  FMenu->BtnWebCam->OnClick = [this](TObject *) { WebCam(); };
  FMenu->BtnManual->OnClick = [this](TObject *) { Execute(); };
  LayoutTool();

  FMasterLink = std::make_unique<TFieldDataLink>();
  FMasterLink->OnDataChange = [this](TObject *) { MasterChanged(); };
}

TDkDbImage::~TDkDbImage() {
  // Set before the link goes, so that a data change raised by the unlinking makes MasterChanged
  // return at once.
  FDestroying = true;
  FMasterLink.reset();
}

void TDkDbImage::LayoutTool() {
  TPanel *Strip = FMenu->Panel1;
  Strip->SetVisible(FShowTool);
  Strip->SetHeight(FShowButton ? 88 : 65);
  // Three buttons share the top row. At width 200 each outer one is 67 - 5 = 62 wide: the left
  // covers 2 to 64, the right 136 to 198, and the middle, 200 - 124 - 8 = 68 wide, covers 66 to
  // 134.
  const int W = int(std::lround(Width() / 3.0)) - 5;
  FMenu->BtnEkle->SetBounds(2, 2, W, 28);
  FMenu->BtnKaldir->SetBounds(Width() - W - 2, 2, W, 28);
  FMenu->BtnWebCam->SetBounds(W + 4, 2, Width() - 2 * W - 8, 28);
  FMenu->BtnGoster->SetBounds(2, 33, Width() - 4, 28);
  FMenu->BtnManual->SetBounds(2, 62, Width() - 4, 24);
  FMenu->BtnManual->SetVisible(FShowButton);
}

void TDkDbImage::resizeEvent(QResizeEvent *AEvent) {
  TPanel::resizeEvent(AEvent);
  LayoutTool();
}

void TDkDbImage::SetDk_ShowTool(bool AValue) {
  FShowTool = AValue;
  LayoutTool();
}

void TDkDbImage::SetDk_AutoLoad_ShowButton(bool AValue) {
  FShowButton = AValue;
  LayoutTool();
}

void TDkDbImage::SetDk_AutoLoad(bool AValue) {
  // Setting the same value again does nothing, so it cannot be used to force a reload; Execute
  // does that.
  if (FAutoLoad == AValue)
    return;
  FAutoLoad = AValue;
  if (AValue) {
    Execute();
  } else {
    FImage->SetPicture(QPixmap());
    FImage->Hide();
    FShown = false;
  }
}

TDataSource *TDkDbImage::Dk_Master_DataSource() const { return FMasterLink->DataSource(); }

void TDkDbImage::SetDk_Master_DataSource(TDataSource *AValue) { FMasterLink->SetDataSource(AValue); }

QString TDkDbImage::Dk_Master_DataField() const { return FMasterLink->FieldName(); }

void TDkDbImage::SetDk_Master_DataField(const QString &AValue) { FMasterLink->SetFieldName(AValue); }

TDkGenelCmp *TDkDbImage::Genel() const {
  // May still be null when neither component is set, so every caller has to test the result.
  TDkGenelCmp *G = FDkGenel;
  return G ? G : gDkGenelCmp;
}

QString TDkDbImage::_(const QString &AText) const {
  TDkGenelCmp *G = Genel();
  return G ? G->_(AText) : AText;
}

void TDkDbImage::SetComponent(TDkGenelCmp *ADkGenelCmp) {
  FDkGenel = ADkGenelCmp;
  if (!ADkGenelCmp)
    return;
  ADkGenelCmp->ControlDilYukle(FMenu);
  // AddPicture later chooses the way to draw a new key by this kind, so the component should be
  // set before the first picture is added.
  Dk_Image_Db_Kind = ADkGenelCmp->DatabaseType;
  SetCaption(_(QStringLiteral("Resim Yok")));
  QFont F = font();
  F.setPointSize(10);
  setFont(F);
  QPalette P = palette();
  P.setColor(QPalette::WindowText, QColor::fromRgb(0x8F, 0x8F, 0x8F)); // 9408399 = $8F8F8F
  setPalette(P);
}

TDataSet *TDkDbImage::DataSet() const { return FUsed; }

// True means the settings were usable, not that there is a dataset: for a database of another
// class FUsed stays null. Callers therefore test DataSet() as well.
bool TDkDbImage::OpenTable() {
  FUsed = nullptr;
  if (!FDatabase || Dk_Image_DataField.isEmpty() || Dk_Image_Table.isEmpty() || Dk_MatchFieald.isEmpty())
    return false;
  // 1. The match value.
  QString Value;
  TDataSet *Master = FMasterLink->DataSet();
  if (FMasterLink->DataSource() && !FMasterLink->FieldName().isEmpty() && Master && Master->Active())
    if (TField *F = Master->FindField(FMasterLink->FieldName()))
      Value = F->AsString();
  // The handler sees the value read from the master and may replace it. It also runs without a
  // master, so it can be the only source of the key.
  if (OnDk_GetMatchValue)
    OnDk_GetMatchValue(this, Value);
  if (Dk_Match_Kind == StInteger) {
    bool Ok = false;
    // " 42 " gives 42, while an empty or non-numeric text gives a null value, and in SQL a
    // comparison with null matches no row.
    const qint64 N = Value.trimmed().toLongLong(&Ok);
    FMatchValue = Ok ? QVariant(qlonglong(N)) : QVariant();
  } else {
    FMatchValue = Value;
  }
  FCondition = QStringLiteral(" WHERE ") + Dk_MatchFieald + QStringLiteral("=:P1");
  const QString Sql = QStringLiteral("SELECT * FROM ") + Dk_Image_Table + FCondition;
  auto Bind = [this](TADQuery *Q) {
    TParam *P = Q->ParamByName(QStringLiteral("P1"));
    if (Dk_Match_Kind == StInteger)
      P->SetAsLargeInt(0);
    P->SetValue(FMatchValue);
  };
  TADQuery *Q = nullptr;
  if (auto *Con = dynamic_cast<TADConnection *>(FDatabase.Get())) {
    // 2. An AnyDAC connection.
    if (!Con->Connected() && !Con->Transaction())
      return false;
    if (!FQuery)
      FQuery = std::make_unique<TDkAdQuery>();
    // The same query object is used for each opening, so it is closed before connection,
    // transaction and statement change.
    FQuery->Close();
    FQuery->SetConnection(Con);
    FQuery->SetTransaction(Con->Transaction());
    Q = FQuery.get();
  } else if (auto *Db = dynamic_cast<TIBDatabase *>(FDatabase.Get())) {
    // 3. An IBX database.
    if (!Db->Connected() && !Db->DefaultTransaction())
      return false;
    if (!FIBDataSet)
      FIBDataSet = std::make_unique<TIBDataSet>();
    FIBDataSet->Close();
    FIBDataSet->SetDatabase(Db);
    FIBDataSet->SetTransaction(Db->DefaultTransaction());
    Q = FIBDataSet.get();
  }
  if (Q) {
    Q->SQL()->SetText(Sql);
    Bind(Q);
    Q->Open();
    // When several rows match, the last one fetched is the current one, and so the one Execute
    // displays.
    Q->Last();
    FUsed = Q;
    return true;
  }
  // 4. Another class: opened, without a query.
  return true;
}

void TDkDbImage::Commit() {
  // An IBX database is committed through its default transaction without a component. An AnyDAC
  // connection needs the general component for it.
  TDkGenelCmp *G = Genel();
  if (auto *Db = dynamic_cast<TIBDatabase *>(FDatabase.Get()))
    TDkGenelCmp::TrsCommitIB(Db->DefaultTransaction());
  else if (auto *Con = dynamic_cast<TADConnection *>(FDatabase.Get()); Con && G)
    G->TrsCommit(Con);
}

void TDkDbImage::Execute() {
  // 1.
  FImage->SetPicture(QPixmap());
  FImage->Hide();
  FShown = false;
  // 2.
  if (!OpenTable())
    return;
  TDataSet *Ds = DataSet();
  if (!Ds)
    return;
  TField *Field = Ds->FindField(Dk_Image_DataField);
  // No row, no such field or a null content leaves the display empty, and OnDk_AfterLoadImage is
  // not called.
  if (Ds->IsEmpty() || !Field || Field->IsNull()) {
    Ds->Close();
    return;
  }
  // The bytes are copied out before the dataset is closed, so decoding does not keep the rows
  // open.
  const QByteArray Stored = Field->AsBytes();
  Ds->Close();
  // 3.
  const QByteArray Content = Dk_UseZip ? Inflate(Stored) : Stored;
  // 4. The first decoder that reads it (metafiles have no decoder here: they stay hidden).
  for (const char *Format : {"JPEG", "PNG", "BMP", "GIF", "ICO"}) {
    QImage Img;
    if (Img.loadFromData(Content, Format)) {
      FImage->SetPicture(QPixmap::fromImage(Img));
      FImage->Show();
      FShown = true;
      break;
    }
  }
  // 5.
  if (OnDk_AfterLoadImage)
    OnDk_AfterLoadImage(FImage);
}

void TDkDbImage::MasterChanged() {
  if (FDestroying)
    return;
  TDataSet *Master = FMasterLink->DataSet();
  QString Current;
  // Without an open master and a field name there is nothing to compare, and each call then clears
  // the display.
  const bool Watched = Master && Master->Active() && !FMasterLink->FieldName().isEmpty();
  if (Watched) {
    if (TField *F = Master->FindField(FMasterLink->FieldName()))
      Current = F->AsString();
    // The link also reports changes that leave the key as it was, such as an edit in another
    // column. Those end here without reading the picture again.
    if (FLastMasterKnown && Current == FLastMaster)
      return;
  }
  FImage->SetPicture(QPixmap());
  FImage->Hide();
  FShown = false;
  if (FAutoLoad)
    Execute();
  // Remembered only after the loading, so a load that raised an error is tried again at the next
  // change.
  FLastMaster = Current;
  FLastMasterKnown = Watched;
}

void TDkDbImage::AddPicture(bool AFromCamera) {
  // 1.
  if (OnAction)
    OnAction(AAInsert);
  // Tested before the dialog opens, so that the user does not choose a file that could not be
  // stored.
  if (!OpenTable())
    return;
  // 2. The file.
  QString File;
  if (AFromCamera) {
    TDkGenelCmp *G = Genel();
    if (!G)
      return;
    File = G->TempDizini() + QStringLiteral("WebCam.jpg");
  } else {
    if (ExecFileDialog(*FOpenDialog) != QDialog::Accepted || FOpenDialog->selectedFiles().isEmpty())
      return;
    File = FOpenDialog->selectedFiles().first();
  }
  if (!FileExists(File))
    return;
  // 3. The picture shown goes first, when the user agrees.
  RemovePicture();
  // Still set when the user answered No to the removal, and then the old picture stays and nothing
  // is added.
  if (FShown)
    return;
  // 4.
  QFile In(File);
  if (!In.open(QIODevice::ReadOnly))
    return;
  const QByteArray Plain = In.readAll();
  // Execute inflates by the same Dk_UseZip setting, so rows written under one value cannot be read
  // under the other.
  const QByteArray Content = Dk_UseZip ? Deflate(Plain) : Plain;
  // 5. The row.
  if (!OpenTable())
    return;
  TDataSet *Ds = DataSet();
  if (Ds) {
    Ds->Append();
    Ds->FieldByName(Dk_Image_DataField)->SetAsBytes(Content);
    TField *Key = Dk_Image_PKName.isEmpty() ? nullptr : Ds->FindField(Dk_Image_PKName);
    TDkGenelCmp *G = Genel();
    // A key is drawn only when key field, generator name and general component are all there.
    // Otherwise the field is left untouched, for the database or OnDk_BeforePost to fill.
    if (Key && !Dk_Image_GenName.isEmpty() && G) {
      qint64 Code = -1;
      if (Dk_Image_Db_Kind == DkGenel::dbtSQLServer) {
        if (auto *Con = dynamic_cast<TADConnection *>(FDatabase.Get()))
          Code = G->NewKoduMSSQL(Con, 1, Dk_Image_GenName);
      } else if (auto *Db = dynamic_cast<TIBDatabase *>(FDatabase.Get())) {
        Code = G->NewKoduFBIB(Db, Db->DefaultTransaction(), 1, Dk_Image_GenName);
      } else if (auto *Con = dynamic_cast<TADConnection *>(FDatabase.Get())) {
        Code = G->NewKoduFB(Con, 1, Dk_Image_GenName);
      }
      Key->SetAsLargeInt(Code);
    }
    // Only the content and perhaps the key are filled so far. The handler can set the other
    // columns here, among them the one OpenTable matches on.
    if (OnDk_BeforePost)
      OnDk_BeforePost(Ds);
    Ds->Post();
    Commit();
  }
  // 6.
  FLastMasterKnown = false;
  // Forgetting the last value gets past the comparison in MasterChanged. The new picture is read
  // back only with automatic loading on; without it the display stays empty.
  MasterChanged();
}

void TDkDbImage::RemovePicture() {
  if (OnAction)
    OnAction(AAInsert);
  // The opening also renews FCondition and FMatchValue, which the delete statement below uses.
  if (!OpenTable() || !FShown)
    return;
  const QString Question = _(QStringLiteral("Bu fotoğrafı silmek istediğinizden emin misiniz?"));
  TDkGenelCmp *G = Genel();
  const int Answer = G ? G->MesajYESNO(Question, 0, MB_ICONQUESTION)
                       : ::MessageBox(Question, (Application ? Application->Title() : QString()) +
                                                    QLatin1Char(' ') + _(QStringLiteral("Soru")),
                                      MB_YESNO | MB_ICONQUESTION);
  if (Answer == IDNO)
    return;
  TDataSet *Ds = DataSet();
  if (Ds && !Ds->IsEmpty()) {
    if (OnDk_BeforeDelete)
      OnDk_BeforeDelete(Ds);
    // The two kinds of database differ in reach: on IBX all matching rows go, otherwise just the
    // current row, which is the last one.
    if (FIBDataSet && Ds == FIBDataSet.get()) {
      // Every row that meets the condition.
      TIBQuery Del;
      Del.SetDatabase(FIBDataSet->Database());
      Del.SetTransaction(FIBDataSet->Transaction());
      Del.SQL()->SetText(QStringLiteral("DELETE FROM ") + Dk_Image_Table + FCondition);
      TParam *P = Del.ParamByName(QStringLiteral("P1"));
      if (Dk_Match_Kind == StInteger)
        P->SetAsLargeInt(0);
      P->SetValue(FMatchValue);
      // The dataset is closed before its rows are deleted by a separate statement, so it does not
      // hold on to rows that no longer exist.
      FIBDataSet->Close();
      Del.ExecSQL();
    } else {
      Ds->Delete();
    }
    Commit();
  }
  FLastMasterKnown = false;
  MasterChanged();
}

void TDkDbImage::WebCam() {
  TDkGenelCmp *G = Genel();
  std::unique_ptr<TDkFotoCekF> Form(CreateForm<TDkFotoCekF>(Application));
  Form->FDkGenelCmp = G;
  const bool Ok = Form->ShowModal() == mrOk;
  Form.reset();
  if (Ok)
    AddPicture(true);
  // Runs after AddPicture has read the file, and also when the camera form was cancelled, so no
  // picture remains for a later call.
  if (G)
    QFile::remove(G->TempDizini() + QStringLiteral("WebCam.jpg"));
}

void TDkDbImage::ShowFullSize() {
  if (!FShown) {
    ::MessageBox(_(QStringLiteral("Resim eklenmemiş.")), QString(), MB_OK);
    return;
  }
  const QPixmap Picture = FImage->Picture();
  std::unique_ptr<QWidget> Shade;
  // The shade lives until the function returns, so it stays behind the window for as long as exec
  // runs.
  if (Dk_LigthBox) {
    Shade = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::Tool);
    Shade->setObjectName(QStringLiteral("LightBox"));
    Shade->setAutoFillBackground(true);
    QPalette P = Shade->palette();
    P.setColor(QPalette::Window, Qt::black);
    Shade->setPalette(P);
    // Scales 0 to 255 to Qt's 0.0 to 1.0; a value of 51 gives 0.2.
    Shade->setWindowOpacity(Dk_LigthBoxOpacity / 255.0);
    Shade->showMaximized();
  }
  TFullSizeWindow Window(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
  Window.setObjectName(QStringLiteral("FullSize"));
  Window.setWindowTitle(Application ? Application->Title() : QString());
  auto *Layout = new QVBoxLayout(&Window);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto *Label = new QLabel(&Window);
  Label->setAlignment(Qt::AlignCenter);
  Label->setPixmap(Picture);
  Layout->addWidget(Label);
  // Stands in as the work area if there is no primary screen.
  QRect Work(0, 0, 1024, 768);
  if (const QScreen *S = QGuiApplication::primaryScreen())
    Work = S->availableGeometry();
  // An 800x600 picture asks for a window of 816x638. Each direction is limited separately to the
  // work area, so the window may lose the picture's proportions.
  const QSize Size(std::min(Picture.width() + 16, Work.width()), std::min(Picture.height() + 38, Work.height()));
  Window.resize(Size);
  Window.move(Work.center() - QPoint(Size.width() / 2, Size.height() / 2));
  Window.exec();
}

bool TDkDbImage::eventFilter(QObject *AWatched, QEvent *AEvent) {
  if (AWatched == FImage && AEvent->type() == QEvent::MouseButtonRelease) {
    CallGuarded(this, [this] { ShowFullSize(); });
    // The event counts as handled, so the panel's own mouseReleaseEvent does not see the same
    // click.
    return true;
  }
  return TPanel::eventFilter(AWatched, AEvent);
}

void TDkDbImage::mouseReleaseEvent(QMouseEvent *AEvent) {
  // A click on the empty display adds a picture; what the handlers raise goes to the
  // application, not through Qt's event delivery.
  if (!FShown && AEvent->button() == Qt::LeftButton)
    CallGuarded(this, [this] { AddPicture(false); });
  // The base class gets the event whether or not an add was started, after the add has ended.
  TPanel::mouseReleaseEvent(AEvent);
}
