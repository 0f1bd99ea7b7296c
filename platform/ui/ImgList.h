#pragma once
// The image list: images of one size, addressed by index, shared by menus, tool bars,
// navigators and buttons.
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
  int Count() const {
    Fill();
    return static_cast<int>(FImages.size());
  }

  // Adds an image scaled to the list's size; returns its index.
  int Add(const QPixmap &AImage);
  int AddIcon(const QIcon &AIcon);
  // The image as an icon, or a null icon for an index out of range.
  QIcon GetIcon(int AIndex) const;
  QPixmap GetBitmap(int AIndex) const;
  void Replace(int AIndex, const QPixmap &AImage);
  void Delete(int AIndex);
  void Clear();

  // The images are made when the list is first used: AFiller adds them once, the first time
  // the list is read or changed (its size stays what was set before). Until then the list
  // costs nothing; the fill fires no change notice, as the images count as there from the
  // start.
  void SetFiller(std::function<void(TImageList *)> AFiller) { FFiller = std::move(AFiller); }

  // Fired after every change of the images. OnChange is the one handler a form may set;
  // the controls that show the list's images (several may share one list) listen to the
  // ImagesChanged signal instead.
  TNotifyEvent OnChange;

signals:
  void ImagesChanged();

private:
  void Changed();
  void Fill() const {
    if (FFiller)
      const_cast<TImageList *>(this)->RunFiller();
  }
  void RunFiller();
  std::function<void(TImageList *)> FFiller;
  bool FFilling = false;
  int FWidth = 16, FHeight = 16;
  QList<QPixmap> FImages;
};
