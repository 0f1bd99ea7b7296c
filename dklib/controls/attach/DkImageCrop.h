#pragma once
// TDkImageCrop: offers the picture crop dialog (TK_ImageCropFormF) before a picture is
// stored. Execute answers the name of the file to store: on "Tamam" the temporary copy
// the dialog wrote (TempDizini plus the file's name, cut to 71 characters plus its
// extension when longer than 75), otherwise the source name. Only ".bmp", ".jpg", ".jpeg"
// and ".png" files (extension in any case) reach the dialog. The temporary file is left
// for the caller. Errors while loading or writing the picture reach the caller.
#include "platform/rtl/Classes.h"
#include "platform/vcl/Component.h"

#include <QString>

class TDkGenelCmp;

class TDkImageCrop : public TComponent {
public:
  explicit TDkImageCrop(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDkImageCrop"); }

  // The general component (folders, scaling); gDkGenelCmp when not set.
  TDkGenelCmp *DkGenel() const;
  void SetDkGenel(TDkGenelCmp *AValue) { FDkGenel = AValue; }

  void Execute(const QString &aFileName, QString &Result);
  // The dialog's temporary name of a file: in the per-user temporary folder.
  QString TempName(const QString &aFileName) const;
  // Whether the file goes to the dialog.
  static bool Croppable(const QString &aFileName);

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};
