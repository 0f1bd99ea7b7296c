// The attachment form through the store's ExecuteKayitForm on a copy of the file
// database: the list of one owner, adding, the rights and their messages, deleting with
// the question and the detail rows, the wait indication around the adding, the preview of pictures, PDF and other files, opening
// (the shell's launcher seam), printing (a stand-in "lp" on PATH), saving out, the design
// mode, the variant action, the camera, the scanner (SANE's test backend) and closing.
#include "AttachTestUtil.h"

#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/attach/DkDBDosyaKayitU.h"
#include "dklib/controls/attach/DkFotoCekU.h"
#include "dklib/controls/attach/K_ImageCropFormU.h"
#include "dklib/controls/filter/K_FiltreFormU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkAdQueryU.h"
#include "platform/db/DataSource.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"
#include "testing/EventLoop.h"
#include "testing/Screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPageSize>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace AttachTest;

namespace {

// A one-page PDF with a filled square, written by Qt's own writer.
QByteArray PdfBytes() {
  QByteArray Data;
  QBuffer B(&Data);
  B.open(QIODevice::WriteOnly);
  QPdfWriter W(&B);
  W.setPageSize(QPageSize(QPageSize::A6));
  QPainter P(&W);
  P.fillRect(QRect(0, 0, 600, 600), Qt::darkBlue);
  // Ending the painter finishes the document and writes its closing part into the buffer. Without
  // it, Data would be copied out while the PDF is still incomplete, since W is destroyed after the
  // return value is built.
  P.end();
  return Data;
}

// Runs the real form modally and plays its user. Msg records the messages and supplies the
// answers, Starts collects the launches that would have gone to the shell, and Chosen stands for
// the files picked in the chooser.
class DosyaKayitTest : public StoreFixture {
protected:
  void SetUp() override {
    StoreFixture::SetUp();
    Msg = std::make_unique<TMessages>(Genel.get());
    // The launch is recorded and reported as done, so no program starts on the machine running the
    // tests.
    SetShellLauncher([this](const TShellStart &S) {
      Starts.push_back(S);
      return 0;
    });
  }
  // The launcher lambda holds this, so it has to be taken out before the fixture dies; the camera
  // factory is reset so that it does not reach the next test. Msg was built on Genel and therefore
  // goes before the base class tears down.
  void TearDown() override {
    SetShellLauncher({});
    SetCameraSourceFactory({});
    Msg.reset();
    StoreFixture::TearDown();
  }
  // Shows the form for the owner and runs AUser on it once its list is there; the form is
  // closed afterwards when AUser left it open.
  void Run(const QString &AKind, qint64 ACode, const std::function<void(TDkDBDosyaKayitF *)> &AUser,
           bool AWeb = false, const QString &AVaryant = QString(), bool ARights = true) {
    bool Driven = false;
    // ExecuteKayitForm blocks until the form closes, so the user's part is queued first and runs
    // inside the form's own event loop. The captures by reference stay valid because Run is still
    // waiting there.
    QTimer::singleShot(0, [&] {
      TDkDBDosyaKayitF *F = nullptr;
      // Being visible is not enough: the test waits until FormIlk is cleared and AcroPDF1 exists,
      // so that AUser does not meet a half-prepared form.
      Testing::WaitFor([&] {
        F = qobject_cast<TDkDBDosyaKayitF *>(QApplication::activeModalWidget());
        return F && F->isVisible() && !F->FormIlk && F->AcroPDF1;
      });
      // If the form never gets ready, whatever modal window is up is closed so that the blocked
      // call can return. Driven stays false and the check at the end of Run fails, instead of the
      // test hanging.
      if (!F) {
        if (QWidget *W = QApplication::activeModalWidget())
          W->close();
        return;
      }
      Testing::Settle();
      Driven = true;
      // Takes the place of the file dialog: it notes how the form asked and returns Chosen, where
      // an empty list means the user picked nothing.
      F->OnChooseFiles = [this](bool AMulti, const QString &AFilter) {
        Multi << AMulti;
        Filter = AFilter;
        return Chosen;
      };
      AUser(F);
      if (F->isVisible())
        F->Close();
    });
    // The one ARights value is passed for all three rights, so a test runs with full rights or
    // with none.
    Store->ExecuteKayitForm(QStringLiteral("Oda 101"), AKind, ACode, ARights, ARights, ARights, nullptr, 0, AWeb,
                            nullptr, AVaryant);
    EXPECT_TRUE(Driven);
  }
  QStringList Files(const QStringList &ANames) {
    QStringList R;
    // The content is the file's name repeated, so files with different names also differ in
    // content.
    for (const QString &N : ANames)
      R << File(N, N.toUtf8().repeated(20));
    return R;
  }
  // Walks the form's own dataset and leaves it at the end. A test that needs a certain row must
  // move there again afterwards.
  static QStringList Names(TDkDBDosyaKayitF *F) {
    QStringList R;
    for (F->Dosya_Ds->First(); !F->Dosya_Ds->Eof(); F->Dosya_Ds->Next())
      R << F->Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString();
    return R;
  }
  // The call is direct within the same thread, so the button's handler has finished, including any
  // modal dialog it opened, when Click returns. Anything that has to answer such a dialog must be
  // queued before.
  void Click(TButton *B) { QMetaObject::invokeMethod(B, "click"); }

  std::unique_ptr<TMessages> Msg;
  std::vector<TShellStart> Starts;
  QStringList Chosen;
  // Gets one entry for each time the chooser is opened, so comparing the whole list also checks
  // how often the form asked.
  QList<bool> Multi;
  QString Filter;
};

} // namespace

TEST_F(DosyaKayitTest, AnOwnerWithoutCodeListsNothingAndShowingAndClosingTidyUp) {
  // Showing the form empties the folder for opened files but leaves the temp folder itself alone.
  // One file is placed in each to show the difference.
  const QString Opened = Genel->TempFileDizini() + QStringLiteral("eski.txt");
  WriteBytes(Opened, "eski");
  const QString Beside = Genel->TempDizini() + QStringLiteral("kalsin.txt");
  WriteBytes(Beside, "kalsın");
  // A foreign statement is left in the record query on purpose: after the form has closed, the
  // usual statement by owner key must be back.
  Store->KayitQuery()->SQL()->SetText(QStringLiteral("SELECT * FROM DOSYA WHERE BLKODU=5"));
  Run(QStringLiteral("CARI"), 0, [&](TDkDBDosyaKayitF *F) {
    // With code 0 the list is not opened at all, which is different from an open list without
    // rows.
    EXPECT_FALSE(F->Dosya_Ds->Active());
    EXPECT_EQ(F->Grid->Columns().Count(), 3);
    EXPECT_EQ(F->CheckWeb, nullptr);
    EXPECT_EQ(F->BtnEsitle, nullptr);
    EXPECT_FALSE(F->VRPanel->isVisibleTo(F));
    EXPECT_TRUE(F->PanelCaption->isVisibleTo(F));
    EXPECT_EQ(F->DKFormHeader1->Title(), QStringLiteral("KARTA AİT DÖKUMAN VE DOSYALAR"));
    EXPECT_FALSE(QFileInfo::exists(Opened));
    EXPECT_TRUE(QFileInfo::exists(Beside));
    // Nothing to open.
    Click(F->BtnAc);
    EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Hiç dosya eklenmemiş."));
  });
  // The two spaces after WHERE are part of the statement's text, and the comparison is exact.
  EXPECT_EQ(Store->KayitQuery()->SQL()->Text().trimmed(), QStringLiteral("SELECT * FROM DOSYA WHERE  BAGKODU=:P1"));
  EXPECT_TRUE(Store->SecilenDosya.isEmpty());
}

TEST_F(DosyaKayitTest, AddingThreeFilesListsThemAndEndsOnTheLast) {
  Chosen = Files({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
  Run(QStringLiteral("CARI"), 7, [&](TDkDBDosyaKayitF *F) {
    Click(F->BtnEkle);
    EXPECT_EQ(Multi, QList<bool>{true});
    EXPECT_EQ(F->Dosya_Ds->RecordCount(), 3);
    EXPECT_EQ(F->Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), QStringLiteral("c.txt"));
    // The status text ends with the number of files; the words before it are not checked.
    EXPECT_TRUE(F->StatusBar->SimpleText().endsWith(QStringLiteral("3"))) << F->StatusBar->SimpleText().toStdString();
    // The list never holds the content.
    EXPECT_EQ(F->Dosya_Ds->FindField(QStringLiteral("FILEDATA")), nullptr);
    Testing::SaveScreenshot(F->grab(), QStringLiteral("attachment-form.png"));
  });
  // The owner key is the kind and the code joined by an underscore, here CARI and 7.
  EXPECT_EQ(Store->GetRecordCount(QStringLiteral("CARI_7")), 3);
}

// The wait indication, with a wait panel on the form and with the program's shared wait
// form: there while the files go in (seen from the crop offer of the picture), gone after,
// the form enabled again; also when a file fails, whose error then reaches the user while
// the list shows the file added before it.
TEST_F(DosyaKayitTest, AddingRunsUnderTheWaitIndicationWhichEndsAlsoWhenAFileFails) {
  QStringList Errors;
  // An exception from a button's handler ends up in this application-wide hook. The lambda refers
  // to the local Errors, so the hook is cleared at the end of the test.
  Application->OnException = [&](TObject *, const Exception &E) { Errors << E.Message; };
  for (const bool Shared : {false, true}) {
    SCOPED_TRACE(Shared ? "shared wait form" : "wait panel");
    std::unique_ptr<TK_FiltreFormF> WaitForm;
    if (Shared) {
      WaitForm = std::make_unique<TK_FiltreFormF>();
      // Genel gets a plain pointer while WaitForm owns the form. It is set back to null before the
      // pass ends and the form is destroyed.
      Genel->K_FiltreForm = WaitForm.get();
    }
    Errors.clear();
    // Each pass has its own owner code, so the second one also starts with an empty list.
    const qint64 Code = Shared ? 31 : 30;
    Run(QStringLiteral("CARI"), Code, [&](TDkDBDosyaKayitF *F) {
      // The panel is created for the wait and removed afterwards, so it is looked up anew each
      // time instead of being kept in a pointer.
      auto WaitPanel = [F] { return dynamic_cast<TPanelFiltreA *>(F->FindComponent(QStringLiteral("PanelFILTRE"))); };
      ASSERT_EQ(WaitPanel(), nullptr);
      ASSERT_TRUE(F->isEnabled());

      // 1. A picture (its crop offer shows while the wait is on) and a text file.
      Store->DoCropImage = true;
      // The crop offer is modal and opens in the middle of the adding, which gives the test a
      // moment to look at the wait indication. The text file has no such offer.
      Chosen = {File(QStringLiteral("foto.png"), PictureBytes(Quarters(40, 30), "PNG")),
                File(QStringLiteral("not.txt"), "not")};
      bool Offered = false, FormEnabled = true, PanelShown = false, WaitShown = false;
      QString Message;
      QTimer Poll;
      Poll.setInterval(5);
      // Click does not return before the adding is over, so this timer looks for the crop form
      // from inside its modal loop. It stops at the first hit, so the state is taken once, and
      // then cancels the offer to let the adding go on.
      QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto *Crop = qobject_cast<TK_ImageCropFormF *>(QApplication::activeModalWidget());
        if (!Crop)
          return;
        Poll.stop();
        Offered = true;
        FormEnabled = F->isEnabled();
        TPanelFiltreA *Panel = WaitPanel();
        PanelShown = Panel && Panel->isVisible();
        WaitShown = WaitForm && WaitForm->isVisible();
        Message = Shared ? WaitForm->RxLabel1()->Caption() : Panel ? Panel->Label1()->Caption() : QString();
        if (!Shared)
          Testing::SaveScreenshot(F->grab(), QStringLiteral("attachment-adding.png"));
        Click(Crop->BtnIptal);
      });
      Poll.start();
      Click(F->BtnEkle);
      Poll.stop();
      // Without an offer the values below would still be their initial ones and say nothing about
      // the wait.
      ASSERT_TRUE(Offered);
      EXPECT_FALSE(FormEnabled);
      // Exactly one of the two indications may show: the panel on the form without a shared wait
      // form, the shared form when there is one.
      EXPECT_EQ(PanelShown, !Shared);
      EXPECT_EQ(WaitShown, Shared);
      EXPECT_EQ(Message, QStringLiteral("Lütfen Bekleyiniz..."));
      EXPECT_EQ(WaitPanel(), nullptr);
      EXPECT_FALSE(WaitForm && WaitForm->isVisible());
      EXPECT_TRUE(F->isEnabled());
      // Cancelling the crop does not drop the picture; foto.png is stored all the same.
      EXPECT_EQ(Names(F), (QStringList{QStringLiteral("foto.png"), QStringLiteral("not.txt")}));
      EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();

      // 2. The second of three files is a bitmap that cannot be read.
      Store->DoCropImage = false;
      // A bitmap is converted when it is added, so its content has to be readable. "BM bozuk"
      // fails there: a.txt is already stored by then, and c.txt is never reached.
      Chosen = Files({QStringLiteral("a.txt")}) + QStringList{File(QStringLiteral("bozuk.bmp"), "BM bozuk")} +
               Files({QStringLiteral("c.txt")});
      Click(F->BtnEkle);
      EXPECT_EQ(Errors.size(), 1);
      EXPECT_EQ(WaitPanel(), nullptr);
      EXPECT_FALSE(WaitForm && WaitForm->isVisible());
      EXPECT_TRUE(F->isEnabled());
      // Two files from the first step and a.txt make three. The list was refreshed although the
      // adding ended with an error.
      EXPECT_EQ(Names(F), (QStringList{QStringLiteral("foto.png"), QStringLiteral("not.txt"), QStringLiteral("a.txt")}));
      EXPECT_TRUE(F->StatusBar->SimpleText().endsWith(QStringLiteral("3"))) << F->StatusBar->SimpleText().toStdString();

      // 3. The form works on: nothing chosen adds nothing and leaves no wait behind.
      Chosen.clear();
      Click(F->BtnEkle);
      EXPECT_EQ(WaitPanel(), nullptr);
      EXPECT_TRUE(F->isEnabled());
      EXPECT_EQ(F->Dosya_Ds->RecordCount(), 3);
    });
    EXPECT_EQ(Store->GetRecordCount(QStringLiteral("CARI_%1").arg(Code)), 3);
    Genel->K_FiltreForm = nullptr;
  }
  Application->OnException = nullptr;
}

TEST_F(DosyaKayitTest, RightsAreCheckedAndTheGridInsertsNothing) {
  // The store itself adds without asking for rights; they are checked in the form.
  Store->DosyaEkle(File(QStringLiteral("a.txt"), "a"), QStringLiteral("CARI_8"));
  Chosen = Files({QStringLiteral("b.txt")});
  Run(
      QStringLiteral("CARI"), 8,
      [&](TDkDBDosyaKayitF *F) {
        Click(F->BtnEkle);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Kayıt eklemek için yetkiniz yok."));
        Click(F->BtnDegistir);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Kayıt düzenlemek için yetkiniz yok."));
        // The dataset is called directly because a grid can start an edit or a delete without any
        // button. The refusal must therefore sit in the dataset's events, where EAbort stops the
        // operation.
        EXPECT_THROW(F->Dosya_Ds->Edit(), EAbort);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Kayıt düzenlemek için yetkiniz yok."));
        EXPECT_THROW(F->Dosya_Ds->Delete(), EAbort);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Kayıt silmek için yetkiniz yok."));
        const int Said = Msg->Shown.size();
        // A grid may append an empty row when the user moves past the last one. That is refused as
        // well, but without a message, since the user did not ask for a new row.
        EXPECT_THROW(F->Dosya_Ds->Append(), EAbort);
        EXPECT_EQ(Msg->Shown.size(), Said); // silently
        EXPECT_EQ(F->Dosya_Ds->RecordCount(), 1);
      },
      false, QString(), false);
  EXPECT_EQ(Store->GetRecordCount(QStringLiteral("CARI_8")), 1);
}

TEST_F(DosyaKayitTest, ReplacingWithABitmapStoresAJpegUnderTheNewName) {
  Store->DosyaEkle(File(QStringLiteral("eski.txt"), "eski"), QStringLiteral("ODA_2"));
  // The capital extension shows that a bitmap is recognised whatever its case. The base name keeps
  // its spelling, so Plan.BMP becomes Plan.jpg.
  Chosen = {File(QStringLiteral("Plan.BMP"), PictureBytes(Quarters(40, 30), "BMP"))};
  Run(QStringLiteral("ODA"), 2, [&](TDkDBDosyaKayitF *F) {
    Click(F->BtnDegistir);
    EXPECT_EQ(Multi, QList<bool>{false});
    EXPECT_EQ(F->Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), QStringLiteral("Plan.jpg"));
    EXPECT_EQ(F->PreviewImage->Picture().size(), QSize(40, 30));
  });
  const auto R = Rows(QStringLiteral("SELECT BAGKODU, DOSYAADI, FILEDATA FROM DOSYA"));
  // The row is replaced in place: there is still one, under the same owner key.
  ASSERT_EQ(R.size(), 1);
  EXPECT_EQ(R[0][0].toString(), QStringLiteral("ODA_2"));
  EXPECT_EQ(R[0][1].toString(), QStringLiteral("Plan.jpg"));
  // FF D8 opens every JPEG file, so the content was really converted and not just renamed.
  EXPECT_TRUE(Inflate(R[0][2].toByteArray()).startsWith("\xFF\xD8"));
}

TEST_F(DosyaKayitTest, DeletingAsksWithNoAsDefaultAndRemovesTheDetailRowsFirst) {
  Store->DosyaEkle(File(QStringLiteral("a.txt"), "a"), QStringLiteral("ODA_1"));
  const qint64 Kod = Rows(QStringLiteral("SELECT BLKODU FROM DOSYA"))[0][0].toLongLong();
  Exec(Path, {QStringLiteral("INSERT INTO DOSYA_DETAY (BLKODU, BLMASKODU, DETAY_KODU) VALUES (1, %1, 'D')").arg(Kod)});
  Run(QStringLiteral("ODA"), 1, [&](TDkDBDosyaKayitF *F) {
    Msg->Answer = IDNO;
    // Answering No aborts the delete from within the dataset, which reaches the caller as EAbort
    // and leaves the row.
    EXPECT_THROW(F->Dosya_Ds->Delete(), EAbort);
    EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Kayıt silinsin mi?"));
    EXPECT_EQ(F->Dosya_Ds->RecordCount(), 1);
    Msg->Answer = IDYES;
    F->Dosya_Ds->Delete();
    EXPECT_TRUE(F->Dosya_Ds->IsEmpty());
    // With the last row gone there is nothing to preview, so the old picture must not stay.
    EXPECT_TRUE(F->PreviewImage->Picture().isNull());
  });
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM DOSYA")).isEmpty());
  EXPECT_TRUE(Rows(QStringLiteral("SELECT * FROM DOSYA_DETAY")).isEmpty());
}

TEST_F(DosyaKayitTest, PicturesAndPdfFilesPreviewAndOtherFilesDoNot) {
  const QByteArray Pdf = PdfBytes();
  Store->DosyaEkle(File(QStringLiteral("foto.png"), PictureBytes(Quarters(80, 40), "PNG")), QStringLiteral("CARI_2"));
  Store->DosyaEkle(File(QStringLiteral("RAPOR.PDF"), Pdf), QStringLiteral("CARI_2"));
  Store->DosyaEkle(File(QStringLiteral("not.txt"), "yazı"), QStringLiteral("CARI_2"));
  Run(QStringLiteral("CARI"), 2, [&](TDkDBDosyaKayitF *F) {
    ASSERT_EQ(Names(F), (QStringList{QStringLiteral("foto.png"), QStringLiteral("RAPOR.PDF"), QStringLiteral("not.txt")}));
    // Names has just walked the list to its end, so the test goes back to the first row and then
    // steps through the three kinds.
    F->Dosya_Ds->First();
    EXPECT_EQ(F->PreviewImage->Picture().size(), QSize(80, 40));
    EXPECT_TRUE(F->PreviewPanel->Caption().isEmpty());
    EXPECT_TRUE(F->PreviewImage->isVisibleTo(F));

    F->Dosya_Ds->Next();
    ASSERT_TRUE(F->AcroPDF1->isVisibleTo(F));
    EXPECT_FALSE(F->PreviewImage->isVisibleTo(F));
    QPdfDocument *Doc = F->AcroPDF1->Document();
    ASSERT_EQ(Doc->pageCount(), 1);
    QPdfDocument Original;
    const QString Source = Home + QStringLiteral("girdi/RAPOR.PDF");
    ASSERT_EQ(Original.load(Source), QPdfDocument::Error::None);
    // Comparing a rendered page shows that the viewer holds this very document, not just one with
    // the same number of pages.
    EXPECT_EQ(Doc->render(0, QSize(100, 140)), Original.render(0, QSize(100, 140)));
    // The viewer reads from a file, so the content is unpacked under a fixed name in the folder
    // for opened files, and it must match the original byte for byte.
    EXPECT_EQ(ReadBytes(Genel->TempFileDizini() + QStringLiteral("tmpPDF.PDF")), Pdf);
    EXPECT_TRUE(F->Grid->isVisible());
    Testing::SaveScreenshot(F->grab(), QStringLiteral("attachment-pdf.png"));

    F->Dosya_Ds->Next();
    EXPECT_TRUE(F->PreviewImage->Picture().isNull());
    EXPECT_EQ(F->PreviewPanel->Caption(), QStringLiteral("Önizleme"));
  });
}

TEST_F(DosyaKayitTest, OpenPrintAndSaveAsUseTheBaseNameOfTheStoredName) {
  // A stand-in lp that writes down what it was given.
  QTemporaryDir Bin;
  const QString Log = Home + QStringLiteral("lp.log");
  // The script writes each argument on a line of its own, so the log shows exactly how the
  // arguments were split.
  WriteBytes(Bin.path() + QStringLiteral("/lp"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(Log).toUtf8());
  QFile::setPermissions(Bin.path() + QStringLiteral("/lp"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QByteArray OldPath = qgetenv("PATH");
  qputenv("PATH", Bin.path().toLocal8Bit() + ":" + OldPath);
  auto C = Testing::OpenConnection(Path);
  TADQuery Q;
  Q.SetConnection(C.get());
  Q.SQL()->SetText(QStringLiteral("INSERT INTO DOSYA (BLKODU, BAGKODU, DOSYAADI, FILEDATA) VALUES (1, 'K_3', :A, :F)"));
  // The stored name carries folders that lead upwards. Used as it is, it would put the file
  // outside the temp folder, so opening, printing and saving must all reduce it to Rapor.txt.
  Q.ParamByName(QStringLiteral("A"))->SetAsString(QStringLiteral("../../dış/Rapor.txt"));
  Q.ParamByName(QStringLiteral("F"))->SetAsBlob(Zlib("içerik"));
  Q.ExecSQL();
  C->Commit();
  QString Offered;
  Run(QStringLiteral("K"), 3, [&](TDkDBDosyaKayitF *F) {
    const QString Expected = Genel->TempFileDizini() + QStringLiteral("Rapor.txt");
    Click(F->BtnAc);
    ASSERT_EQ(Starts.size(), 1u);
    EXPECT_EQ(Starts[0].Document.toLocalFile(), Expected);
    EXPECT_EQ(Starts[0].Verb, QStringLiteral("open"));
    EXPECT_EQ(ReadBytes(Expected), QByteArray("içerik"));
    // Removing the file forces printing to write it again; the content check after the print
    // proves that it did.
    QFile::remove(Expected);

    Click(F->BtnYazdir);
    // lp runs as a process of its own, so the test has to wait for it. The shell creates the log
    // before printf fills it, hence the check for content as well.
    EXPECT_TRUE(Testing::WaitFor([&] { return QFileInfo::exists(Log) && !ReadBytes(Log).isEmpty(); }, 5000));
    // The "--" ends lp's options, so a file name starting with a dash could not be taken for one.
    EXPECT_EQ(QString::fromUtf8(ReadBytes(Log)).split('\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("--"), Expected}));
    EXPECT_EQ(ReadBytes(Expected), QByteArray("içerik"));

    QTimer::singleShot(0, [&] {
      QFileDialog *D = nullptr;
      Testing::WaitFor([&] {
        D = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        return D != nullptr;
      });
      if (!D)
        return;
      // fileNameEdit is the object name of the name field in Qt's own file dialog. Just the
      // offered name is read; the dialog is then rejected and saves nothing.
      if (auto *E = D->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        Offered = E->text();
      D->reject();
    });
    Click(F->BtnFarkliKaydet);
  });
  // An ASSERT inside the lambda leaves just the lambda, so the old PATH is put back even when one
  // of them fails.
  qputenv("PATH", OldPath);
  EXPECT_EQ(Offered, QStringLiteral("Rapor.txt"));
  EXPECT_TRUE(QDir(Home + QStringLiteral("dış")).isEmpty() || !QFileInfo::exists(Home + QStringLiteral("dış")));
}

TEST_F(DosyaKayitTest, TheDesignModePicksOneFileAndTheVariantNeedsASavedRow) {
  Store->DosyaEkle(File(QStringLiteral("fatura.dkrp"), "dizayn"), QStringLiteral("DIZAYN_FATURA_1"));
  Run(QStringLiteral("DIZAYN_FATURA"), 1, [&](TDkDBDosyaKayitF *F) {
    for (TButton *B : {F->BtnAc, F->BtnYazdir, F->BtnWebCam, F->BtnTarayici})
      EXPECT_FALSE(B->isVisibleTo(F)) << B->Caption().toStdString();
    EXPECT_TRUE(F->SecPanel->isVisibleTo(F));
    // With nothing chosen the replace changes nothing, but the form has still asked, which is
    // enough to record the filter and the single selection.
    Chosen.clear();
    Click(F->BtnDegistir);
    EXPECT_TRUE(Filter.startsWith(QStringLiteral("Desteklenen Rapor Dosyaları (*.dkrp,*.doc,*.odt)|")));
    EXPECT_EQ(Multi, QList<bool>{false});
    Click(F->BtnSec);
  });
  // The pick outlives the form: the store holds the name of the current row after ExecuteKayitForm
  // has returned.
  EXPECT_EQ(Store->SecilenDosya, QStringLiteral("fatura.dkrp"));

  QList<qint64> Given;
  Store->OnVaryantEvent = [&](TObject *, const QString &AKod, qint64 AKey) {
    EXPECT_EQ(AKod, QStringLiteral("V1"));
    Given << AKey;
  };
  Run(
      QStringLiteral("CARI"), 99,
      [&](TDkDBDosyaKayitF *F) {
        EXPECT_TRUE(F->VRPanel->isVisibleTo(F));
        // Owner CARI_99 has no rows yet, so there is no key to hand over. The form says so and the
        // event is not raised.
        Click(F->BtnVR);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Önce Dosya Kaydediniz."));
        EXPECT_TRUE(Given.isEmpty());
        Chosen = Files({QStringLiteral("x.txt")});
        Click(F->BtnEkle);
        Click(F->BtnVR);
      },
      false, QStringLiteral("V1"));
  // One call in all: the click before the file was added gave none, the click after it gave one
  // with a real key.
  ASSERT_EQ(Given.size(), 1);
  EXPECT_GT(Given[0], 0);
}

TEST_F(DosyaKayitTest, TheWebSwitchCopiesOneRowsValueToAll) {
  for (const char *N : {"a.txt", "b.txt", "c.txt"})
    Store->DosyaEkle(File(QString::fromUtf8(N), "x"), QStringLiteral("WEB_4"));
  // Just b.txt starts with 1, so the final count shows which row the value was copied from: 3 from
  // b.txt, 0 from either of the others.
  Exec(Path, {QStringLiteral("UPDATE DOSYA SET WEBDE_GORUNSUN = 0"),
              QStringLiteral("UPDATE DOSYA SET WEBDE_GORUNSUN = 1 WHERE DOSYAADI = 'b.txt'")});
  Run(
      QStringLiteral("WEB"), 4,
      [&](TDkDBDosyaKayitF *F) {
        EXPECT_EQ(F->Grid->Columns().Count(), 4);
        ASSERT_NE(F->BtnEsitle, nullptr);
        F->Dosya_Ds->Locate(QStringLiteral("DOSYAADI"), QStringLiteral("b.txt"));
        Msg->Answer = IDNO;
        Click(F->BtnEsitle);
        EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Tüm kayıtlara aktarılsın mı?"));
        Msg->Answer = IDYES;
        Click(F->BtnEsitle);
        // Copying touches all rows, yet the user must find the list on the row it was started
        // from.
        EXPECT_EQ(F->Dosya_Ds->FieldByName(QStringLiteral("DOSYAADI"))->AsString(), QStringLiteral("b.txt"));
      },
      true);
  EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM DOSYA WHERE WEBDE_GORUNSUN = 1"))[0][0].toInt(), 3);
}

TEST_F(DosyaKayitTest, TheCameraAndTheScannerAddTheirPictures) {
  // A camera with one device and a fixed frame, so the camera form can take a picture without any
  // hardware.
  class TCam : public TDkCameraSource {
  public:
    QStringList Devices() const override { return {QStringLiteral("Kamera")}; }
    void Select(int) override {}
    void Stop() override {}
    QImage CurrentFrame() const override { return Quarters(64, 48); }
  };
  SetCameraSourceFactory([] { return std::make_unique<TCam>(); });
  UseSaneTestBackend();
  Run(QStringLiteral("CARI"), 5, [&](TDkDBDosyaKayitF *F) {
    // The camera form is modal, so its user is queued before the click. The picture has to be
    // taken before it can be handed over.
    QTimer::singleShot(0, [] {
      TDkFotoCekF *Cam = nullptr;
      Testing::WaitFor([&] {
        Cam = qobject_cast<TDkFotoCekF *>(QApplication::activeModalWidget());
        return Cam != nullptr;
      });
      if (Cam) {
        Cam->FotoCek();
        Cam->Aktar();
      }
    });
    Click(F->BtnWebCam);
    EXPECT_EQ(Names(F), QStringList{QStringLiteral("WebCam.jpg")});

    // The scanner: no source chosen, then the test backend's first device.
    auto Answer = [](bool AChoose) {
      // The timer fires after Answer has returned, so AChoose is captured by value.
      QTimer::singleShot(0, [AChoose] {
        QDialog *D = nullptr;
        Testing::WaitFor([&] {
          D = qobject_cast<QDialog *>(QApplication::activeModalWidget());
          // The source dialog is recognised by its list Kaynaklar, since the attachment form is a
          // modal window too.
          return D && D->findChild<QListWidget *>(QStringLiteral("Kaynaklar"));
        });
        if (!D)
          return;
        D->findChild<QPushButton *>(AChoose ? QStringLiteral("Tamam") : QStringLiteral("Vazgec"))->click();
      });
    };
    // Leaving the dialog without a source is reported with the same message as a failed
    // connection, and no file is added.
    Answer(false);
    Click(F->BtnTarayici);
    EXPECT_EQ(Msg->Shown.last(), QStringLiteral("Tarayıcı ile bağlantı kurulamadı.\r\nLütfen bağlantı ayarlarını "
                                                "kontrol ediniz."));
    Answer(true);
    Click(F->BtnTarayici);
    EXPECT_EQ(Names(F), (QStringList{QStringLiteral("WebCam.jpg"), QStringLiteral("Scanner.jpg")}));
  });
}

TEST_F(DosyaKayitTest, ClosingWithAnEditAsksToSaveAndCancelKeepsTheFormOpen) {
  Store->DosyaEkle(File(QStringLiteral("a.txt"), "a"), QStringLiteral("CARI_6"));
  Run(QStringLiteral("CARI"), 6, [&](TDkDBDosyaKayitF *F) {
    auto Press = [](const char *AName) {
      // Queues a click on the button with this object name. The attachment form is itself modal,
      // so the wait goes on until a different modal window, the question, is on top.
      QTimer::singleShot(0, [AName] {
        QWidget *Box = nullptr;
        Testing::WaitFor([&] {
          Box = QApplication::activeModalWidget();
          return Box && !qobject_cast<TDkDBDosyaKayitF *>(Box);
        });
        if (!Box)
          return;
        if (auto *B = Box->findChild<QAbstractButton *>(QString::fromLatin1(AName)))
          B->click();
      });
    };
    F->Dosya_Ds->Edit();
    F->Dosya_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("sözleşme"));
    // The form's close question, as closing asks it.
    bool CanClose = true;
    Press("Cancel");
    // The close question is called directly instead of closing the form, so one open form can go
    // through all three answers.
    F->OnCloseQuery(F, CanClose);
    EXPECT_FALSE(CanClose);
    // Cancel must leave the edit as it was, with the typed text still unsaved.
    EXPECT_EQ(F->Dosya_Ds->State(), dsEdit);
    CanClose = true;
    Press("Yes");
    F->OnCloseQuery(F, CanClose);
    EXPECT_TRUE(CanClose);
    // Yes posts the edit before the form may close, so the dataset is back in browse state.
    EXPECT_EQ(F->Dosya_Ds->State(), dsBrowse);
    F->Dosya_Ds->Edit();
    F->Dosya_Ds->FieldByName(QStringLiteral("ACIKLAMA"))->SetAsString(QStringLiteral("vazgeçildi"));
    Press("No");
    F->OnCloseQuery(F, CanClose);
    EXPECT_TRUE(CanClose);
    // After No the edit is dropped, which also ends in browse state; the stored text checked after
    // the run tells the two apart.
    EXPECT_EQ(F->Dosya_Ds->State(), dsBrowse);
  });
  // The text confirmed with Yes is stored, and the later one answered with No never reached the
  // database.
  EXPECT_EQ(Rows(QStringLiteral("SELECT ACIKLAMA FROM DOSYA"))[0][0].toString(), QStringLiteral("sözleşme"));
}
