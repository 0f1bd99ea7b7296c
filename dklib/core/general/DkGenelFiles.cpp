// Stored files, pictures and archives of the general component: files in blob columns
// (zlib-compressed unless the row says otherwise), picture conversion and scaling, the
// table text format, Base64, zip archives, the text ciphers and the shell calls.
#include "dklib/core/general/DkGenelU.h"

#include "dklib/core/data/DkMemoryDataU.h"
#include "dklib/core/util/UtilsU.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ImgList.h"
#include "platform/vcl/Application.h"
#include "platform/win/Shell.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <zip.h>
#include <zlib.h>

using namespace DkGenel;

namespace {

// Both zlib helpers empty an output buffer of this size on each pass, so the result grows by at
// most 1024 bytes at a time and its final length need not be known in advance.
constexpr int BlockSize = 1024;

// zlib stream (header and trailer, default level) of the data, deflated in 1 KB steps.
QByteArray ZlibCompress(const QByteArray &AData) {
  // The zeroed struct leaves zlib's allocator pointers null, which makes it use its own default
  // allocators; deflateInit needs these fields set before it is called.
  z_stream Z{};
  if (deflateInit(&Z, Z_DEFAULT_COMPRESSION) != Z_OK)
    throw Exception(QStringLiteral("zlib: deflateInit"));
  QByteArray Out;
  char Buffer[BlockSize];
  Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
  Z.avail_in = uInt(AData.size());
  int Rc;
  // All the input is there from the start, so each call asks for Z_FINISH. Z_OK or Z_BUF_ERROR
  // then only means that the output buffer was full. A stream of 2500 bytes comes out as 1024,
  // 1024 and 452 bytes, and the last pass returns Z_STREAM_END.
  do {
    Z.next_out = reinterpret_cast<Bytef *>(Buffer);
    Z.avail_out = sizeof Buffer;
    Rc = deflate(&Z, Z_FINISH);
    Out.append(Buffer, qsizetype(sizeof Buffer - Z.avail_out));
  } while (Rc == Z_OK || Rc == Z_BUF_ERROR);
  // Ended before the result is checked, so the zlib state is freed on the error path too.
  deflateEnd(&Z);
  if (Rc != Z_STREAM_END)
    throw Exception(QStringLiteral("zlib: deflate"));
  return Out;
}

// The data of a zlib stream, inflated in 1 KB steps; an error for a broken stream.
QByteArray ZlibDecompress(const QByteArray &AData) {
  z_stream Z{};
  if (inflateInit(&Z) != Z_OK)
    throw Exception(QStringLiteral("zlib: inflateInit"));
  QByteArray Out;
  char Buffer[BlockSize];
  Z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(AData.constData()));
  Z.avail_in = uInt(AData.size());
  int Rc;
  // Goes on while input is left or the last pass filled the buffer, since a full buffer may mean
  // more output is waiting inside zlib. A stream that was cut short runs out of input with the
  // buffer not full, leaves the loop without Z_STREAM_END and is reported below.
  do {
    Z.next_out = reinterpret_cast<Bytef *>(Buffer);
    Z.avail_out = sizeof Buffer;
    Rc = inflate(&Z, Z_NO_FLUSH);
    // These codes end the loop before the buffer is appended. Z_BUF_ERROR is not among them: it is
    // no fatal state, and the loop condition decides about it.
    if (Rc == Z_NEED_DICT || Rc == Z_DATA_ERROR || Rc == Z_MEM_ERROR || Rc == Z_STREAM_ERROR)
      break;
    Out.append(Buffer, qsizetype(sizeof Buffer - Z.avail_out));
  } while (Rc != Z_STREAM_END && (Z.avail_in > 0 || Z.avail_out == 0));
  inflateEnd(&Z);
  // Only Z_STREAM_END shows that the trailer was reached and its checksum matched. Empty input
  // fails here as well, which is why GDBFileContent returns an empty field before it gets this
  // far.
  if (Rc != Z_STREAM_END)
    throw Exception(QStringLiteral("Sıkıştırılmış dosya verisi bozuk (zlib)."));
  return Out;
}

QByteArray ReadWholeFile(const QString &AFileName) {
  QFile F(AFileName);
  if (!F.open(QIODevice::ReadOnly))
    throw EFOpenError(Format(QStringLiteral("Cannot open file \"%s\". %s"), AFileName, F.errorString()));
  return F.readAll();
}

// Writes the file whole or not at all.
void WriteWholeFile(const QString &AFileName, const QByteArray &AData) {
  // QSaveFile collects the data beside the target and puts it in place in commit(). If the open,
  // the write or the commit fails, the target keeps its former content and the exception carries
  // the reason.
  QSaveFile F(AFileName);
  if (!F.open(QIODevice::WriteOnly) || F.write(AData) != AData.size() || !F.commit())
    throw EFCreateError(Format(QStringLiteral("Cannot create file \"%s\". %s"), AFileName, F.errorString()));
}

// A temporary name "<folder><stamp><ext>" that names no existing file (a file already
// there is the user's and is left alone).
QString FreeTempName(const QString &AFolder, const QString &AStamp, const QString &AExt) {
  QString Name = AFolder + AStamp + AExt;
  // Counts up until a name is free: if "S.jpg" exists, "S-1.jpg" is tried, then "S-2.jpg".
  for (int I = 1; QFileInfo::exists(Name); ++I)
    Name = AFolder + AStamp + QLatin1Char('-') + QString::number(I) + AExt;
  return Name;
}

// Used by both the writer and the reader of the table text. They must sort field types alike, or a
// value would be written in one form and parsed in another.
bool IsFloatType(TFieldType AType) {
  return AType == ftFloat || AType == ftCurrency || AType == ftBCD || AType == ftFMTBcd || AType == ftExtended ||
         AType == ftSingle;
}

// Fields of these types travel in the table text as the plain number behind the date and time,
// whole days plus a fraction of a day, so .25 is six in the morning. That form does not depend on
// local date settings.
bool IsDateType(TFieldType AType) {
  return AType == ftDate || AType == ftTime || AType == ftDateTime || AType == ftTimeStamp;
}

// The picture formats SaveScaledImage reads and writes, by extension.
QByteArray ScaledFormat(const QString &AExt) {
  // AExt must be in lower case and include the dot. Any other extension, such as ".gif" or ".wmf",
  // gives an empty format, which SaveScaledImage answers with false.
  if (AExt == QLatin1String(".jpg") || AExt == QLatin1String(".jpeg"))
    return "jpg";
  if (AExt == QLatin1String(".png"))
    return "png";
  if (AExt == QLatin1String(".bmp"))
    return "bmp";
  return {};
}

// The target's runtime type picks the way the picture is handed over; a target of another type is
// left as it is. Null is allowed, as SaveScaledImage is also called without a holder.
void AssignPicture(TObject *ATarget, const QImage &APicture) {
  if (!ATarget)
    return;
  if (auto *Image = dynamic_cast<TImage *>(ATarget))
    Image->SetPicture(QPixmap::fromImage(APicture));
  else if (auto *Image32 = dynamic_cast<IDkImage32 *>(ATarget))
    Image32->SetBitmap(APicture);
  else if (auto *Graphic = dynamic_cast<IDkGraphicTarget *>(ATarget))
    Graphic->AssignGraphic(APicture);
}

// The modal picture window of FotoGoster: the main window's caption, single border,
// client area of the picture's size within 300 x 300 and the work area, centred on it.
void ShowPictureWindow(const QImage &APicture) {
  QDialog Dlg(Application ? Application->MainForm() : nullptr,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Dlg.setObjectName(QStringLiteral("FotoGosterF"));
  if (Application && Application->MainForm())
    Dlg.setWindowTitle(Application->MainForm()->windowTitle());
  const QRect Work = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                      : QRect(0, 0, 1024, 768);
  // The inner qMax keeps the upper bound from falling below 300, as qBound needs its minimum not
  // to exceed its maximum. On a work area 1920 wide, a picture 120 wide gives 300 and one 5000
  // wide gives 1920.
  const int W = qBound(300, APicture.width(), qMax(300, Work.width()));
  const int H = qBound(300, APicture.height(), qMax(300, Work.height()));
  // The layout and the label are children of the dialog on the stack and are deleted with it, so
  // neither needs a delete here.
  auto *Layout = new QVBoxLayout(&Dlg);
  Layout->setContentsMargins(0, 0, 0, 0);
  auto *View = new QLabel(&Dlg);
  View->setObjectName(QStringLiteral("Image"));
  View->setAlignment(Qt::AlignCenter);
  // Scaling keeps the proportions and also enlarges: a 100 x 50 picture in the 300 x 300 window is
  // shown as 300 x 150, centred by the label.
  if (!APicture.isNull())
    View->setPixmap(QPixmap::fromImage(APicture.scaled(W, H, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  Layout->addWidget(View);
  Dlg.setFixedSize(W, H);
  Dlg.move(Work.center() - QPoint(W / 2, H / 2));
  // Esc closes the window (the dialog's own cancel key).
  Dlg.exec();
}

} // namespace

// ---------------------------------------------------------------------------------------
// Blob file store

QString TDkGenelCmp::GDBSafeFileName(const QString &AStoredName) {
  // Reduces a stored name to a bare file name that can be appended to a folder. "C:\docs\a.pdf"
  // and "C:a.pdf" both give "a.pdf"; ".." and "C:" give "dosya".
  QString Name = AStoredName;
  // Both separators count, whatever system the name was stored on. lastIndexOf gives -1 for one
  // that is missing, so the larger value is the last separator of either kind, or -1 for none.
  const qsizetype Cut = qMax(Name.lastIndexOf(QLatin1Char('/')), Name.lastIndexOf(QLatin1Char('\\')));
  if (Cut >= 0)
    Name = Name.mid(Cut + 1);
  // A drive letter, a NUL or a name of dots alone would still point elsewhere.
  Name.remove(QChar(0));
  if (Name.size() >= 2 && Name.at(1) == QLatin1Char(':'))
    Name = Name.mid(2);
  // Runs last, because the cuts above can leave nothing; the result is therefore never empty,
  // blank or made of dots alone.
  if (Name.trimmed().isEmpty() || QString(Name).remove(QLatin1Char('.')).trimmed().isEmpty())
    Name = QStringLiteral("dosya");
  return Name;
}

// The reading side of step 8 in GDBAddEditFile; the two must change together. ZIPLI_DOSYA decides
// alone where the column exists, and OZELKODU is looked at only without it. There, any value but
// "UNZIPPED" means compressed, as does a table with neither column.
bool TDkGenelCmp::GDBFileZipped(TDataSet *ADataSet) {
  if (TField *Zipli = ADataSet->FindField(QStringLiteral("ZIPLI_DOSYA")))
    return Zipli->AsInteger() == 1;
  if (TField *Ozel = ADataSet->FindField(QStringLiteral("OZELKODU")))
    return Ozel->AsString() != QLatin1String("UNZIPPED");
  return true;
}

// The flag is taken from the current row of the field's dataset, so the dataset must stand on the
// row whose content is wanted. An empty value is returned as it is, since it holds no zlib stream
// to inflate.
QByteArray TDkGenelCmp::GDBFileContent(TBlobField *Field) {
  const QByteArray Data = Field->AsBytes();
  if (Data.isEmpty() || !GDBFileZipped(Field->DataSet()))
    return Data;
  return ZlibDecompress(Data);
}

// Stores a file in the blob field, as a new record when AddEdit is true and otherwise in the
// current one. The file is prepared in full before the dataset is touched, so a read error or a
// refused size leaves the record alone.
void TDkGenelCmp::GDBAddEditFile(const QString &FileName, const QString &BagKodu, TBlobField *Field, bool AddEdit,
                                 int KapasiteSiniri, bool DosyayiZiple, const QString &DosyaBoyutFIELD,
                                 int ImageMaxWidth, bool ASetDosyaAdi) {
  Q_UNUSED(DosyaBoyutFIELD);
  // Holds only files made by this call, never FileName itself. Each name is added before its file
  // is written, so a failed conversion is tidied up too; the list is cleared on success, on
  // refusal and on an exception.
  QStringList Temps;
  auto RemoveTemps = [&Temps] {
    for (const QString &T : Temps)
      QFile::remove(T);
  };
  try {
    // 1. A bitmap is stored as JPEG.
    QString Stored = FileName;
    const QString Ext = ExtractFileExt(FileName).toLower();
    const QString Folder = ExtractFilePath(FileName);
    const QString Stamp = FormatDateTime(QStringLiteral("yyyymmddhhnnss"), Now());
    bool Converted = false;
    if (Ext == QLatin1String(".bmp")) {
      const QString Jpg = FreeTempName(Folder, Stamp, QStringLiteral(".jpg"));
      Temps << Jpg;
      ConvertToJPG2(FileName, Jpg);
      Stored = Jpg;
      Converted = true;
    }
    // 2. A picture is scaled into the box (a picture the scaling cannot read is stored
    // as it is).
    if (ImageMaxWidth > 0 && FileIsPicture(FileName) && Ext != QLatin1String(".gif")) {
      // The extension comes from Stored, not FileName, because a bitmap is a JPEG by now and
      // SaveScaledImage writes in its input's format. With stamp S the two temporary files are
      // "S.jpg" and "S_2.jpg".
      const QString Scaled = FreeTempName(Folder, Stamp + QStringLiteral("_2"), ExtractFileExt(Stored));
      Temps << Scaled;
      // Called with ShowException false, so a picture that cannot be scaled gives false and Stored
      // keeps pointing at the unscaled file.
      if (SaveScaledImage(ImageMaxWidth, ImageMaxWidth, Stored, Scaled, nullptr, false) && FileExists(Scaled))
        Stored = Scaled;
    }
    // 3. The content, compressed when asked.
    const QByteArray Plain = ReadWholeFile(Stored);
    // Plain is kept beside Content because both are needed: Content goes into the blob and is
    // measured against the limit, while the length of Plain goes into DOSYA_KAPASITE.
    const QByteArray Content = DosyayiZiple ? ZlibCompress(Plain) : Plain;
    // 4. The size limit of a new file.
    if (AddEdit && KapasiteSiniri > 0 && Content.size() / 1024 > KapasiteSiniri) {
      UtilMesajBilgi(Format(_(QStringLiteral("Maksimum %d KB boyutunda dosya ekleyebilirsiniz.")), KapasiteSiniri),
                     1);
      RemoveTemps();
      return;
    }
    // 5. The record.
    TDataSet *Ds = Field->DataSet();
    if (!Ds->Active())
      Ds->Open();
    if (AddEdit)
      Ds->Insert();
    else
      Ds->Edit();
    Field->SetAsBytes(Content);
    // 6. Its name.
    if (ASetDosyaAdi) {
      if (TField *Adi = Ds->FindField(QStringLiteral("DOSYAADI"))) {
        // Taken from FileName rather than Stored, so the time stamp of a temporary file never
        // reaches the record. Only a bitmap's extension changes, to match the JPEG content.
        QString Name = ExtractFileName(FileName);
        if (Converted)
          Name = ChangeFileExt(Name, QStringLiteral(".jpg"));
        // Shortens the name but keeps its extension, by which the kind is recognised on loading. A
        // name of 90 characters ending in ".jpg" becomes 71 + 4 = 75 characters.
        if (Name.size() > 75)
          Name = Name.left(71) + ExtractFileExt(Name);
        Adi->SetAsString(Name);
      }
    }
    // 7. Its owner.
    if (!BagKodu.isEmpty())
      if (TField *Bag = Ds->FindField(QStringLiteral("BAGKODU")))
        Bag->SetAsString(BagKodu);
    // 8. Its size and whether it is compressed. A table without ZIPLI_DOSYA marks a plain
    // content in OZELKODU, so that it reads back as stored.
    if (TField *Kapasite = Ds->FindField(QStringLiteral("DOSYA_KAPASITE")))
      Kapasite->SetAsLargeInt(Plain.size());
    // Exactly one of the two columns carries the flag, in the same order of preference as
    // GDBFileZipped reads them.
    if (TField *Zipli = Ds->FindField(QStringLiteral("ZIPLI_DOSYA"))) {
      Zipli->SetAsInteger(DosyayiZiple ? 1 : 0);
    } else if (TField *Ozel = Ds->FindField(QStringLiteral("OZELKODU"))) {
      // OZELKODU may hold other values, so it is cleared only when it contains the marker. A row
      // that was plain before and is now compressed must lose the marker, or its zlib stream would
      // be handed out as the file itself.
      if (!DosyayiZiple)
        Ozel->SetAsString(QStringLiteral("UNZIPPED"));
      else if (Ozel->AsString() == QLatin1String("UNZIPPED"))
        Ozel->Clear();
    }
    // 9. Saved.
    Ds->Post();
  } catch (...) {
    RemoveTemps();
    throw;
  }
  RemoveTemps();
}

// Hands the stored file to a control, to an external program or to both. The content is read and
// inflated once, before any file is written, so a broken stream stops the call with nothing left
// in the temporary folder.
void TDkGenelCmp::GDBFileLoad(const QString &FileName, TComponent *Image, TBlobField *Field, bool SaveAfterLoad,
                              bool Open, const QString &ShellCommand) {
  // 1. The kind.
  const QString Name = GDBSafeFileName(FileName);
  const QString Ext = ExtractFileExt(Name).toLower();
  const bool Picture = FileIsPicture(Name);
  const bool Pdf = Ext == QLatin1String(".pdf");
  // 2. The content and the copy to open.
  const QByteArray Content = GDBFileContent(Field);
  // The folder and the name are joined without a separator, so TempFileDizini must end in one.
  const QString TempFile = TempFileDizini() + Name;
  if (Open)
    WriteWholeFile(TempFile, Content);
  // 3. The picture or document control.
  if ((Picture || Pdf) && Image) {
    // The order of the tests picks the form the target needs: a blob field gets the raw bytes, the
    // next two load from a file, and any other control gets a decoded image. Content that no
    // reader understands reaches such a control as a null image.
    if (auto *Blob = dynamic_cast<TBlobField *>(Image)) {
      Blob->SetAsBytes(Content);
    } else if (auto *Image32 = dynamic_cast<IDkImage32 *>(Image)) {
      const QString ImgTemp = TempFileDizini() + QStringLiteral("imgtemp") + ExtractFileExt(Name);
      WriteWholeFile(ImgTemp, Content);
      Image32->LoadFromFile(ImgTemp);
    } else if (auto *Viewer = dynamic_cast<IDkPdfViewer *>(Image)) {
      // With Open set, the same file was already written in step 2, so it is written here only
      // when the viewer is its sole user.
      if (!Open)
        WriteWholeFile(TempFile, Content);
      Viewer->LoadFromFile(TempFile);
    } else {
      QBuffer Buffer;
      Buffer.setData(Content);
      Buffer.open(QIODevice::ReadOnly);
      AssignPicture(Image, GraphicFromStream(Buffer));
    }
  }
  // SaveAfterLoad has an effect only together with Open, since without a program started on the
  // copy there is nothing to take back.
  if (!Open)
    return;
  // 4. Opened with its program; edited files go back into the record.
  if (SaveAfterLoad) {
    // The main form is disabled until the program ends. The save afterwards goes to the row that
    // is current then, so the dataset must not move in the meantime.
    QWidget *Main = Application ? Application->MainForm() : nullptr;
    if (Main)
      Main->setEnabled(false);
    ShellExecuteAndWait(TempFile, QString(), ShellCommand);
    if (Main)
      Main->setEnabled(true);
    // Edits the current record: no owner is passed, so BAGKODU stays, and the zeros switch off the
    // size limit and the scaling. The content goes back compressed even if it was plain before,
    // and step 8 there updates the flag to match.
    GDBAddEditFile(TempFile, QString(), Field, false, 0, true, QString(), 0, true);
  } else {
    ShellExecuteEx(TempFile, QString(), 1, ShellCommand);
  }
}

void TDkGenelCmp::GDBFileSaveAs(const QString &FileName, TBlobField *Field, const QString &SaveFileName) {
  // A given SaveFileName is used as it stands; only an empty one brings up the dialog. Cancelling
  // returns before the field is read.
  QString Target = SaveFileName;
  if (Target.isEmpty()) {
    const QString Offered = GDBSafeFileName(FileName);
    QFileDialog Dlg(Application ? Application->MainForm() : nullptr);
    Dlg.setObjectName(QStringLiteral("SaveDialog"));
    Dlg.setAcceptMode(QFileDialog::AcceptSave);
    // The extension comes with its dot, so ".pdf" is passed as "pdf".
    Dlg.setDefaultSuffix(ExtractFileExt(Offered).mid(1));
    if (ExecFileDialog(Dlg, Offered) != QDialog::Accepted || Dlg.selectedFiles().isEmpty())
      return;
    Target = Dlg.selectedFiles().first();
  }
  WriteWholeFile(Target, GDBFileContent(Field));
}

// ---------------------------------------------------------------------------------------
// Pictures

bool TDkGenelCmp::FileIsPicture(const QString &FileName) {
  // Judges by the extension alone, in any case of letters, and never opens the file. The list is
  // wider than what can be converted or scaled: ".wmf" is a picture here, but has no format in
  // ConvertToJPG or ScaledFormat.
  static const QStringList Kinds{QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"),
                                 QStringLiteral(".gif"), QStringLiteral(".wmf"), QStringLiteral(".png")};
  return Kinds.contains(ExtractFileExt(FileName).toLower());
}

// Delivers an opaque image in memory; the encoding is done by ConvertToJPG2. A missing file or an
// unknown extension shows a message and leaves JPG untouched, whereas a file that cannot be
// decoded throws, so callers must handle both.
void TDkGenelCmp::ConvertToJPG(const QString &ResYolu, QImage &JPG) {
  if (!FileExists(ResYolu)) {
    UtilMesajBilgi(_(QStringLiteral("Resim dosyası bulunamadı.")), 1);
    return;
  }
  const QString Ext = ExtractFileExt(ResYolu).toLower();
  QByteArray Format;
  if (Ext == QLatin1String(".bmp"))
    Format = "bmp";
  else if (Ext == QLatin1String(".gif"))
    Format = "gif";
  else if (Ext == QLatin1String(".jpg") || Ext == QLatin1String(".jpeg"))
    Format = "jpg";
  else if (Ext == QLatin1String(".png"))
    Format = "png";
  if (Format.isEmpty()) {
    UtilMesajBilgi(_(QStringLiteral("Tanınmayan resim formatı.")), 1);
    return;
  }
  QImageReader Reader(ResYolu, Format);
  QImage Loaded = Reader.read();
  if (Loaded.isNull())
    throw Exception(Reader.errorString());
  // A JPEG has no transparency: transparent parts become white.
  QImage Flat(Loaded.size(), QImage::Format_RGB32);
  // A new QImage has undefined pixels, so it is filled before the picture is drawn over it. The
  // painter below is a temporary that ends with its statement, so painting is finished before the
  // image is handed out.
  Flat.fill(Qt::white);
  QPainter(&Flat).drawImage(0, 0, Loaded);
  JPG = Flat;
}

void TDkGenelCmp::ConvertToJPG2(const QString &OrgFile, const QString &DestFile) {
  if (!FileExists(OrgFile))
    return;
  QImage Jpg;
  ConvertToJPG(OrgFile, Jpg);
  // JPG is still null when ConvertToJPG gave up after its message; no file is written then.
  if (Jpg.isNull())
    return;
  // Encoded in memory first, so an encoder error throws before DestFile is touched.
  QByteArray Data;
  QBuffer Buffer(&Data);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, "jpg");
  Writer.setQuality(90);
  if (!Writer.write(Jpg))
    throw Exception(Writer.errorString());
  WriteWholeFile(DestFile, Data);
}

QImage TDkGenelCmp::GraphicFromStream(QIODevice &Stream) {
  // Reads from the start wherever the stream stood, so a caller need not rewind it; the stream
  // must be seekable.
  Stream.seek(0);
  const QByteArray Data = Stream.readAll();
  // JPEG, metafile, icon, GIF, PNG, bitmap. Metafiles have no reader on this system and
  // are passed over.
  for (const char *Format : {"jpg", "ico", "gif", "png", "bmp"}) {
    // The first format that decodes wins. If none does, the result is a null image and not an
    // exception, so callers test isNull() where it matters.
    QImage Picture;
    if (Picture.loadFromData(Data, Format))
      return Picture;
  }
  return QImage();
}

bool TDkGenelCmp::SaveScaledImage(int aMaxWidth, int aMaxHeight, const QString &InputFile, const QString &OutputFile,
                                  TObject *OutputGraphic, bool ShowException, QImage *OutputPicture) {
  // The input's extension sets the format for reading and for writing. OutputFile should therefore
  // have the same extension, since its own is not looked at.
  const QByteArray Format = ScaledFormat(ExtractFileExt(InputFile).toLower());
  // Returns before OutputFile is removed and without an exception, even when ShowException is set.
  if (aMaxWidth == 0 || aMaxHeight == 0 || Format.isEmpty())
    return false;
  try {
    // 1. The picture (read before the output goes, which may be the same file).
    QImageReader Reader(InputFile, Format);
    const QImage Source = Reader.read();
    if (Source.isNull())
      throw Exception(Reader.errorString());
    if (!OutputFile.trimmed().isEmpty())
      QFile::remove(OutputFile);
    // 2. The target size.
    int W, H;
    // The longer side takes its limit and the other follows in proportion. For a box of 800, 1600
    // x 1200 becomes 800 x 600 and 1200 x 1600 becomes 600 x 800; a square takes the second
    // branch. Smaller pictures are enlarged, 400 x 200 to 800 x 400. The 64-bit product cannot
    // overflow before the division.
    if (Source.width() > Source.height()) {
      W = aMaxWidth;
      H = int(qint64(aMaxWidth) * Source.height() / Source.width());
    } else {
      H = aMaxHeight;
      W = int(qint64(aMaxHeight) * Source.width() / Source.height());
    }
    // Keeps very narrow pictures visible at the cost of their proportions: 3000 x 60 in a box of
    // 800 would be 16 high and is stretched to 50. The scaling below therefore takes W and H
    // exactly as they are.
    W = qMax(W, 50);
    H = qMax(H, 50);
    // 3. Resampled.
    const QImage Scaled = Source.scaled(W, H, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // 4. Saved in the input's format.
    if (!OutputFile.trimmed().isEmpty()) {
      QByteArray Data;
      QBuffer Buffer(&Data);
      Buffer.open(QIODevice::WriteOnly);
      QImageWriter Writer(&Buffer, Format);
      if (Format == "jpg") {
        Writer.setQuality(100);
        Writer.setProgressiveScanWrite(true);
      }
      if (!Writer.write(Scaled))
        throw Exception(Writer.errorString());
      WriteWholeFile(OutputFile, Data);
    }
    // 5. The picture holders.
    AssignPicture(OutputGraphic, Scaled);
    if (OutputPicture)
      *OutputPicture = Scaled;
    return true;
  } catch (const std::exception &E) {
    // With ShowException the error text is passed on as an exception. Without it, false is the
    // only sign, on which GDBAddEditFile falls back to the unscaled picture.
    if (ShowException)
      throw Exception(QString::fromUtf8(E.what()));
    return false;
  }
}

void TDkGenelCmp::FotoGoster(TImage *Image) {
  // A control without a picture still opens the window, empty and at the minimum of 300 x 300.
  if (Image)
    ShowPictureWindow(Image->Picture().toImage());
}

void TDkGenelCmp::FotoGoster32(IDkImage32 *Image) {
  if (Image)
    ShowPictureWindow(Image->Bitmap());
}

// Gives the action an icon with the number of files in a red badge. Each count is drawn once and
// its image index is remembered in FileImageIconList under that count alone, so calls that share
// the list must use the same image list and base icon.
void TDkGenelCmp::MakeFileImageIcon(IDkFileCount *AsDBDosya, const QString &BagKodu, TAction *aAction,
                                    TImageList *aImageList, int aDefaultIndex, int aRecordCount) {
  if (!aAction)
    return;
  try {
    // A positive aRecordCount saves the count through AsDBDosya. Without either the count is 0 and
    // the action gets its plain icon.
    const int Count = aRecordCount > 0 ? aRecordCount : (AsDBDosya ? AsDBDosya->GetRecordCount(BagKodu) : 0);
    if (Count <= 0) {
      aAction->SetImageIndex(aDefaultIndex);
      return;
    }
    if (!FileImageIconList)
      FileImageIconList = std::make_unique<TStringList>();
    const QString Key = QString::number(Count);
    const QString Known = FileImageIconList->Values(Key);
    if (!Known.isEmpty()) {
      aAction->SetImageIndex(Known.toInt());
      return;
    }
    // Thrown only to reach the handler below, which sets the default index.
    if (!aImageList || aDefaultIndex < 0 || aDefaultIndex >= aImageList->Count())
      throw Exception(QStringLiteral("image"));
    QPixmap Badge = aImageList->GetBitmap(aDefaultIndex);
    {
      // The inner block ends the painter before the pixmap is added to the image list, so the
      // drawing is complete by then.
      QPainter P(&Badge);
      P.setRenderHint(QPainter::Antialiasing);
      QFont F = P.font();
      F.setBold(true);
      F.setPixelSize(11);
      P.setFont(F);
      const int TextWidth = QFontMetrics(F).horizontalAdvance(Key);
      // Up to 13 pixels of text fit a circle of 14; wider text gets an ellipse 8 pixels wider than
      // itself. Text 20 wide gives B = 28 and a left edge at 32 - 28 = 4, so the badge always ends
      // at x = 32, the right edge of a 32-pixel icon.
      const int B = TextWidth > 13 ? TextWidth + 8 : 14;
      const QRect Ellipse(32 - B, 0, B, 14);
      P.setPen(Qt::NoPen);
      P.setBrush(Qt::red);
      P.drawEllipse(Ellipse);
      P.setPen(Qt::white);
      P.drawText(QRect(Ellipse.left(), 0, B, 14), Qt::AlignHCenter | Qt::AlignTop, Key);
    }
    const int Index = aImageList->Add(Badge);
    FileImageIconList->SetValues(Key, QString::number(Index));
    aAction->SetImageIndex(Index);
  } catch (...) {
    // The badge is only decoration, so any failure ends in the plain icon and is not passed to the
    // caller.
    aAction->SetImageIndex(aDefaultIndex);
  }
}

QString TDkGenelCmp::StBarCodeToBase64(QWidget *AStBarCode) {
  if (!AStBarCode)
    return QString();
  const QPixmap Painted = AStBarCode->grab(AStBarCode->rect());
  QBuffer Png;
  Png.open(QIODevice::ReadWrite);
  Painted.save(&Png, "PNG");
  // Saving leaves the position at the end, and StreamToBase64 reads from the current position;
  // without the rewind the result would be empty.
  Png.seek(0);
  return StreamToBase64(Png);
}

// ---------------------------------------------------------------------------------------
// Table text

QString TDkGenelCmp::JvMemorySaveToFile(TDataSet *MemT, const QString &FileName, bool AllRecords) {
  if (!FileName.trimmed().isEmpty())
    QFile::remove(FileName);
  // The ini object has no file name and only builds the text in memory; the file is written
  // separately at the end.
  TMemIniFile Ini(QString(), TEncoding::UTF8);
  const TFormatSettings Invariant = InvariantFormatSettings();
  auto WriteRecord = [&] {
    // One section for each record, such as [RecNo3]. The loader makes one record per section, so
    // the numbers must differ within a save.
    const QString Section = QStringLiteral("RecNo") + QString::number(MemT->RecNo());
    for (TField *F : MemT->Fields()) {
      // Null stays an empty string, which the loader skips. Numbers get a point whatever the local
      // separator, "12,5" becoming "12.5". Text must fit on one ini line: line breaks become "^M"
      // and spaces "^B", so "a b" is written as "a^Bb"; an "&" is dropped and does not come back
      // on loading.
      QString Value;
      if (!F->IsNull()) {
        if (IsFloatType(F->DataType()))
          Value = F->AsString().replace(FormatSettings.DecimalSeparator, QLatin1Char('.'));
        else if (F->DataType() == ftBoolean)
          Value = F->AsBoolean() ? QStringLiteral("1") : QStringLiteral("0");
        else if (IsDateType(F->DataType()))
          Value = FloatToStr(F->AsDateTime(), Invariant);
        else
          Value = TUtils::EncodeLineBreak(F->AsString(), QStringLiteral("^M"))
                      .remove(QLatin1Char('&'))
                      .replace(QLatin1Char(' '), QLatin1String("^B"));
      }
      Ini.WriteString(Section, F->FieldName(), Value);
    }
  };
  if (AllRecords) {
    // The cursor is brought back to this place after the walk, and the controls are switched off
    // so that they do not follow every Next().
    const TBookmark Mark = MemT->GetBookmark();
    MemT->DisableControls();
    try {
      MemT->First();
      while (!MemT->Eof()) {
        WriteRecord();
        MemT->Next();
      }
      if (MemT->BookmarkValid(Mark))
        MemT->GotoBookmark(Mark);
    } catch (...) {
      // DisableControls must be matched by EnableControls on each way out, or the bound controls
      // would stay frozen after an error.
      MemT->EnableControls();
      throw;
    }
    MemT->EnableControls();
  } else if (MemT->Active() && !MemT->IsEmpty()) {
    WriteRecord();
  }
  TStringList Lines;
  Ini.GetStrings(&Lines);
  if (!FileName.trimmed().isEmpty()) {
    QSaveFile Out(FileName);
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Lines.SaveToBytes(TEncoding::UTF8)) < 0 || !Out.commit())
      throw EFCreateError(Format(QStringLiteral("Cannot create file \"%s\". %s"), FileName, Out.errorString()));
  }
  // The same text that goes into the file; it can be passed to JvMemoryLoadFromFile as Value,
  // without any file.
  return Lines.Text();
}

void TDkGenelCmp::JvMemoryLoadFromFile(TDataSet *MemT, const QString &FileName, const QString &Value,
                                       bool AEmptyTable) {
  if (!MemT->Active())
    MemT->Open();
  // Only a TDkMemoryData is emptied; in any other dataset the loaded records are added to those
  // already there.
  if (AEmptyTable)
    if (auto *Mem = dynamic_cast<TDkMemoryData *>(MemT))
      Mem->EmptyDataSet();
  TStringList Lines;
  // Value takes precedence over the file. With neither, the call ends here, after the table has
  // been opened and, if asked, emptied.
  if (!Value.trimmed().isEmpty())
    Lines.SetText(Value);
  else if (FileExists(FileName))
    Lines.LoadFromFile(FileName);
  else
    return;
  TMemIniFile Ini(QString(), TEncoding::UTF8);
  Ini.SetStrings(&Lines);
  const TFormatSettings Invariant = InvariantFormatSettings();
  TStringList Sections;
  Ini.ReadSections(&Sections);
  // Records are appended in the order of the sections; the section names themselves are not used.
  for (int S = 0; S < Sections.Count(); ++S) {
    TStringList Values;
    Ini.ReadSectionValues(Sections[S], &Values);
    MemT->Append();
    for (int I = 0; I < Values.Count(); ++I) {
      TField *F = MemT->FindField(Values.Names(I));
      const QString V = Values.ValueFromIndex(I);
      // A name without a field is passed over, so text saved from a table with other columns still
      // loads. An empty value leaves the field as Append() set it.
      if (!F || V.isEmpty())
        continue;
      try {
        // The branches mirror those of JvMemorySaveToFile and must be kept in step with them. A
        // number that does not parse leaves its field unset while the rest of the record is still
        // loaded.
        if (IsFloatType(F->DataType())) {
          double D;
          if (TryStrToFloat(V, D, Invariant))
            F->SetAsFloat(D);
        } else if (F->DataType() == ftBoolean) {
          F->SetAsBoolean(V == QLatin1String("1"));
        } else if (IsDateType(F->DataType())) {
          double D;
          if (TryStrToFloat(V, D, Invariant))
            F->SetAsDateTime(D);
        } else {
          F->SetAsString(QString(V).replace(QLatin1String("^M"), QLatin1String("\r\n"))
                             .replace(QLatin1String("^B"), QLatin1String(" ")));
        }
      } catch (const std::exception &) {
        // A value that does not convert is left out.
      }
    }
    MemT->Post();
  }
  MemT->First();
}

// ---------------------------------------------------------------------------------------
// Base64, zip and ciphers

QString TDkGenelCmp::StreamToBase64(QIODevice &AStream) {
  const QByteArray Data = AStream.readAll();
  QString Result;
  Result.reserve(Data.size() * 4 / 3 + Data.size() / 57 * 2 + 4);
  // 57 bytes make 76 Base64 characters, the MIME line length, and as 57 is divisible by 3 no
  // padding falls inside the text. 60 bytes give 76 characters, a line break and 4 more. The break
  // follows every full part, so input of exactly 57 bytes ends with one.
  for (qsizetype I = 0; I < Data.size(); I += 57) {
    const QByteArray Part = Data.mid(I, 57);
    Result += QString::fromLatin1(Part.toBase64());
    if (Part.size() == 57)
      Result += QLatin1String("\r\n");
  }
  return Result;
}

std::unique_ptr<QBuffer> TDkGenelCmp::Base64ToDecodeStream(const QByteArray &Base64) {
  auto Result = std::make_unique<QBuffer>();
  // fromBase64 skips characters outside the alphabet, so the line breaks put in by StreamToBase64
  // do no harm. The caller owns the returned buffer, which is open and stands at its start.
  Result->setData(QByteArray::fromBase64(Base64));
  Result->open(QIODevice::ReadWrite);
  Result->seek(0);
  return Result;
}

void TDkGenelCmp::Base64ToDecodeFile(const QByteArray &Base64, const QString &AFileName) {
  WriteWholeFile(AFileName, QByteArray::fromBase64(Base64));
}

QString TDkGenelCmp::BytesToString(const QByteArray &AValue, const QString &AByteEncoding) {
  if (!AByteEncoding.isEmpty()) {
    // An encoding name that Qt does not know gives an invalid decoder, and the ASCII path below is
    // taken instead of an error.
    QStringDecoder Decoder(AByteEncoding.toLatin1().constData());
    if (Decoder.isValid())
      return Decoder.decode(AValue);
  }
  // The web client's default: 7-bit ASCII, any other byte a question mark.
  QString Result(AValue.size(), Qt::Uninitialized);
  for (qsizetype I = 0; I < AValue.size(); ++I)
    Result[I] = uchar(AValue[I]) < 0x80 ? QChar(uchar(AValue[I])) : QLatin1Char('?');
  return Result;
}

// Returns 0 or a libzip error code. An entry that fails does not stop the others: the first error
// is kept, and the remaining files are still packed.
int TDkGenelCmp::ZipFiles(const QStringList &AFilesList, const QString &AOutputFileName, const QString &APassword,
                          bool ADizinleriEkle) {
  // The files each line names: a file, a folder (with everything below it) or a mask.
  QStringList Files, Folders;
  for (const QString &Line : AFilesList) {
    const QString Spec = QString(Line).trimmed().replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (Spec.isEmpty())
      continue;
    const QFileInfo Info(Spec);
    if (Info.isDir()) {
      // The folder itself is listed along with those below it, so that empty folders also get an
      // entry when folder names are kept.
      Folders << Info.absoluteFilePath();
      QDirIterator It(Info.absoluteFilePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
      while (It.hasNext()) {
        const QFileInfo E(It.next());
        if (E.isDir())
          Folders << E.absoluteFilePath();
        else
          Files << E.absoluteFilePath();
      }
    } else if (Info.isFile()) {
      Files << Info.absoluteFilePath();
    } else {
      // A line that is neither a folder nor a file is taken as a mask, matched in its own folder
      // only and not below it. A line that matches nothing adds nothing and is not an error.
      const QDir Dir(Info.absolutePath());
      for (const QFileInfo &E : Dir.entryInfoList({Info.fileName()}, QDir::Files | QDir::Hidden))
        Files << E.absoluteFilePath();
    }
  }
  // Entry names: the path without its root when folders are kept, else the file name.
  auto EntryName = [ADizinleriEkle](const QString &APath) {
    // "/data/x/a.txt" becomes "data/x/a.txt", as zip entry names are relative, or just "a.txt"
    // without folders. In the second case files of the same name share an entry, and the one added
    // last replaces the others.
    return ADizinleriEkle ? QDir::cleanPath(APath).mid(1) : QFileInfo(APath).fileName();
  };
  int Err = 0;
  // ZIP_CREATE makes the archive if it is missing but opens an existing one, whose other entries
  // are kept. This is why a folder entry that already exists is not counted as an error below.
  zip_t *Zip = zip_open(QFile::encodeName(AOutputFileName).constData(), ZIP_CREATE, &Err);
  if (!Zip)
    return Err ? Err : ZIP_ER_OPEN;
  int Result = 0;
  const QByteArray Password = APassword.toUtf8();
  if (ADizinleriEkle)
    for (const QString &D : Folders)
      if (zip_dir_add(Zip, EntryName(D).toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0 &&
          zip_error_code_zip(zip_get_error(Zip)) != ZIP_ER_EXISTS && !Result)
        Result = zip_error_code_zip(zip_get_error(Zip));
  for (const QString &F : Files) {
    // The source only refers to the file; libzip reads it in zip_close, so the files must stay in
    // place until then.
    zip_source_t *Src = zip_source_file(Zip, QFile::encodeName(F).constData(), 0, -1);
    const zip_int64_t Index =
        Src ? zip_file_add(Zip, EntryName(F).toUtf8().constData(), Src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (Index < 0) {
      // After a successful add the archive owns the source; after a failed one it is still ours
      // and must be freed here.
      if (Src)
        zip_source_free(Src);
      if (!Result)
        Result = zip_error_code_zip(zip_get_error(Zip));
      continue;
    }
    if (!Password.trimmed().isEmpty() &&
        zip_file_set_encryption(Zip, zip_uint64_t(Index), ZIP_EM_AES_256, Password.constData()) < 0 && !Result)
      Result = zip_error_code_zip(zip_get_error(Zip));
  }
  // The archive is written only now. If that fails, the archive stays open, so the error is read
  // first and the handle is then dropped with zip_discard. This error replaces an earlier one,
  // since nothing was saved.
  if (zip_close(Zip) < 0) {
    Result = zip_error_code_zip(zip_get_error(Zip));
    zip_discard(Zip);
  }
  return Result;
}

// Existing files are overwritten in either case; ADizinleriEkle only adds the flag that recreates
// the folders of the entries.
int TDkGenelCmp::ZipFileExtr(const QString &AZipFile, const QString &AOutpuFileDir, const QString &APassword,
                             bool ADizinleriEkle) {
  return TUtils::ZipExtract(AZipFile, AOutpuFileDir, APassword,
                            UtilsU::ExtrOverWrite | (ADizinleriEkle ? UtilsU::ExtrDirNames : 0));
}

QString TDkGenelCmp::MadSifrele(const QString &DataStr, const QString &PasswordStr) {
  return TUtils::MadSifrele(DataStr, PasswordStr);
}

QString TDkGenelCmp::MadSifreCoz(const QString &DataStr, const QString &PasswordStr) {
  return TUtils::MadSifreCoz(DataStr, PasswordStr);
}

// Flips every bit of each UTF-16 unit, so the same call encodes and decodes: "A" is 0x0041,
// becomes 0xFFBE and on the second call 0x0041 again.
QString TDkGenelCmp::EnDeCrypt(const QString &Value) {
  QString Result = Value;
  for (QChar &C : Result)
    C = QChar(char16_t(~C.unicode()));
  return Result;
}

// ---------------------------------------------------------------------------------------
// Files and shell

QString TDkGenelCmp::FileLoadToString(const QString &IniFile, const QString &ValueKey) {
  // A missing file and a missing key both give an empty string, so the caller cannot tell them
  // apart.
  if (!FileExists(IniFile))
    return QString();
  TStringList Lines;
  Lines.LoadFromFile(IniFile);
  return Lines.Values(ValueKey);
}

void TDkGenelCmp::StringSaveToFile(const QString &Str, const QString &FileName) {
  TStringList Lines;
  Lines.SetText(Str);
  Lines.SaveToFile(FileName);
}

TDkFileHeader TDkGenelCmp::GetFileHeader(const QString &FileName) {
  QFile F(FileName);
  if (!F.open(QIODevice::ReadOnly))
    throw EInOutError(Format(QStringLiteral("File not found: \"%s\""), FileName));
  // Only the byte order mark at the start is examined. A file of two bytes can still match a
  // UTF-16 mark, hence the separate length tests. Without a mark the answer is fhAscii, also for
  // an empty file or for UTF-8 text saved without one.
  const QByteArray Head = F.read(3);
  if (Head.size() == 3 && Head.startsWith("\xEF\xBB\xBF"))
    return fhUTF8;
  if (Head.size() >= 2 && Head.startsWith("\xFE\xFF"))
    return fhUTF8_BI;
  if (Head.size() >= 2 && Head.startsWith("\xFF\xFE"))
    return fhUTF8_LI;
  return fhAscii;
}

QString TDkGenelCmp::GetFileDefaultApp(const QString &Extension) {
  // The classes root of the registry becomes the desktop's default program for the
  // extension's type (mimeapps.list); the program file of its command line.
  QString Ext = Extension;
  // The extension may come with or without its dot: "pdf" and ".pdf" both lead to the lookup of
  // "x.pdf". The type is found from the name alone, so no such file has to exist.
  if (!Ext.startsWith(QLatin1Char('.')))
    Ext.prepend(QLatin1Char('.'));
  const QString Mime = QMimeDatabase().mimeTypeForFile(QStringLiteral("x") + Ext, QMimeDatabase::MatchExtension).name();
  const QStringList Command = DesktopDefaultCommand(Mime, QString());
  if (Command.isEmpty())
    return QString();
  // The full path when the program is found on the PATH, otherwise the name just as the command
  // line gives it.
  const QString Found = QStandardPaths::findExecutable(Command.first());
  return Found.isEmpty() ? Command.first() : Found;
}

QString TDkGenelCmp::GetAssociation(const QString &DocFileName) {
  Q_UNUSED(DocFileName);
  return GetFileDefaultApp(QStringLiteral(".doc"));
}

bool TDkGenelCmp::ShellExec(const QString &FileName, const QString &Params) {
  return ShellExecuteEx(FileName, Params, 1, QStringLiteral("open"));
}

bool TDkGenelCmp::RunCHMFile(const QString &ChmFile, TComponent *ActiveForm, TStrings *ChmFormList) {
  if (!ActiveForm)
    return ShellExec(ChmFile, QString());
  // The list pairs form class names with help topics. For the topic "a.htm" in "h.chm", hh gets
  // "h.chm::/a.htm" and xchm gets "file:h.chm#a.htm"; without a topic, xchm gets no "#" part.
  const QString Topic = ChmFormList ? ChmFormList->Values(ActiveForm->ClassName()) : QString();
  // The help viewer "hh" of Windows: a program of that name on the PATH takes the same
  // parameter; else the viewer for compiled help files ("xchm", which takes
  // "file:<help file>#<topic>"), else the help file opens with the desktop (no topic).
  if (!QStandardPaths::findExecutable(QStringLiteral("hh")).isEmpty())
    return ShellExec(QStringLiteral("hh"), QLatin1Char('"') + ChmFile + QStringLiteral("::/") + Topic + QLatin1Char('"'));
  if (!QStandardPaths::findExecutable(QStringLiteral("xchm")).isEmpty())
    return ShellExec(QStringLiteral("xchm"),
                     ShellQuote(QStringLiteral("file:") + ChmFile + (Topic.isEmpty() ? QString() : QLatin1Char('#') + Topic)));
  return ShellExec(ChmFile, QString());
}

int TDkGenelCmp::SpoolFile(const QString &FileName, const QString &PrinterName) {
  // The print spooler: the file goes to the printer unchanged through "lp" (CUPS) with
  // the raw option. The answer is lp's exit code (2, ERROR_FILE_NOT_FOUND, when the file
  // is missing; -1 when lp cannot be started).
  if (!FileExists(FileName))
    return 2;
  // Printer "p1" gives "-d p1 -o raw" and the file name. Both names go through ShellQuote so that
  // one with spaces stays a single argument. A blank printer name leaves out -d, and lp then uses
  // its default printer.
  QString Params;
  if (!PrinterName.trimmed().isEmpty())
    Params = QStringLiteral("-d ") + ShellQuote(PrinterName) + QLatin1Char(' ');
  Params += QStringLiteral("-o raw ") + ShellQuote(FileName);
  return ShellExecuteAndWait(QStringLiteral("lp"), Params, QStringLiteral("open"));
}

void TDkGenelCmp::DeleteFolder(const QString &AFolder) {
  // This test must stay: QDir takes an empty path as the current directory, which would then be
  // deleted with everything in it.
  if (AFolder.trimmed().isEmpty())
    return;
  QDir(AFolder).removeRecursively();
}

void TDkGenelCmp::OutputString(const QString &AValue) {
  const QString Program = Application ? ExtractFileName(Application->ExeName())
                                      : QFileInfo(QCoreApplication::applicationFilePath()).fileName();
  // The text is passed as an argument to "%s" and not as the format itself, so a percent sign in
  // it is printed as it is.
  qDebug("%s", qUtf8Printable(Format(QStringLiteral("%s - %s"), Program, AValue)));
}
