/*
 * Puts a crop dialog between choosing a picture and storing it, and answers which file to store.
 * Execute filters by extension, lets TempName pick the target and gives both names to the form,
 * which does the cropping.
 */
#include "dklib/controls/attach/DkImageCrop.h"

#include "dklib/controls/attach/K_ImageCropFormU.h"
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Application.h"

#include <QFileInfo>
#include <memory>

TDkImageCrop::TDkImageCrop(TComponent *AOwner) : TComponent(AOwner) {}

TDkGenelCmp *TDkImageCrop::DkGenel() const {
  TDkGenelCmp *G = FDkGenel;
  return G ? G : gDkGenelCmp;
}

bool TDkImageCrop::Croppable(const QString &aFileName) {
  static const QStringList Kinds{QStringLiteral(".bmp"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                 QStringLiteral(".png")};
  return Kinds.contains(ExtractFileExt(aFileName).toLower());
}

// An 80-character name ending in ".jpg" becomes 71 + 4 = 75 characters. "WebCam.jpg" already in
// the temporary folder becomes "WebCam_1.jpg".
QString TDkImageCrop::TempName(const QString &aFileName) const {
  TDkGenelCmp *G = DkGenel();
  if (!G)
    throw Exception(QStringLiteral("TDkImageCrop: no general component"));
  QString Name = ExtractFileName(aFileName);
  if (Name.size() > 75)
    Name = Name.left(71) + ExtractFileExt(Name);
  QString Temp = G->TempDizini() + Name;
  // A file that is already in the temporary folder (a camera or scanner picture) is not
  // overwritten by its own cropped copy.
  if (QFileInfo(Temp).absoluteFilePath() == QFileInfo(aFileName).absoluteFilePath())
    Temp = G->TempDizini() + ChangeFileExt(Name, QString()) + QStringLiteral("_1") + ExtractFileExt(Name);
  return Temp;
}

void TDkImageCrop::Execute(const QString &aFileName, QString &Result) {
  // Set first, so the source name stands on each way out but mrOk. TempName, which throws without
  // a general component, is reached only for croppable files.
  Result = aFileName;
  if (!Croppable(aFileName))
    return;
  const QString Temp = TempName(aFileName);
  std::unique_ptr<TK_ImageCropFormF> Form(CreateForm<TK_ImageCropFormF>(Application));
  K_ImageCropFormF = Form.get();
  Form->FImageCrop = this;
  Form->SetState(aFileName, Temp);
  if (Form->ShowModal() == mrOk)
    Result = Temp;
}
