#pragma once
// Background pictures: the formats the toolkit reads itself (.bmp, .gif, .jpg, .ico, .png …) and Windows
// metafiles (.wmf), which are turned into a bitmap by ImageMagick where it is installed.

#include <QImage>
#include <QString>

namespace wh {

// The picture in the file, or a null image when the file is missing or cannot be read.
QImage readPictureFile(const QString& path);

} // namespace wh
