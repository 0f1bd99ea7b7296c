#pragma once
// The image list: images of one size, addressed by index, shared by menus, tool bars,
// navigators and buttons. A picture may be given as the routine that draws it: it is drawn
// (and scaled to the list's size) when it is first asked for, so that a list of hundreds
// of pictures draws only those that come on the screen.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>

#include <functional>

class TImageList : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TImageList(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TImageList"); }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // Changing the size empties the list, as the images no longer fit.
  void SetSize(int AWidth, int AHeight);
  int Count() const { return static_cast<int>(FImages.size()); }

  // Adds an image scaled to the list's size; returns its index.
  int Add(const QPixmap &AImage);
  int AddIcon(const QIcon &AIcon);
  // The image as an icon, or a null icon for an index out of range.
  QIcon GetIcon(int AIndex) const;
  QPixmap GetBitmap(int AIndex) const;
  void Replace(int AIndex, const QPixmap &AImage);
  // The picture at AIndex becomes what AMaker draws, drawn at its first GetBitmap or GetIcon.
  using TImageMaker = std::function<QPixmap()>;
  void Replace(int AIndex, TImageMaker AMaker);
  void Delete(int AIndex);
  void Clear();

  // Fired after every change of the images. OnChange is the one handler a form may set;
  // the controls that show the list's images (several may share one list) listen to the
  // ImagesChanged signal instead.
  TNotifyEvent OnChange;

signals:
  void ImagesChanged();

private:
  void Changed();
  QPixmap Fitted(const QPixmap &AImage) const;
  // The picture at AIndex, drawn first when its maker waits.
  const QPixmap &Image(int AIndex) const;
  int FWidth = 16, FHeight = 16;
  // The pictures, and beside each the routine that still has to draw it (empty when drawn).
  mutable QList<QPixmap> FImages;
  mutable QList<TImageMaker> FMakers;
};
