/*
 * Looks up built-in pictures by name: one known name must give a picture of the right size and
 * ground colour, other names a null image.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "widgets/uBuiltinImages.h"

TEST(BuiltinImages, NamedPicturesLoadAndOthersAreNull) {
  const QImage Out = BuiltinImage(QStringLiteral("ausgang4"));
  ASSERT_FALSE(Out.isNull());
  EXPECT_EQ(Out.size(), QSize(120, 120));
  // The ground the send buttons make transparent.
  EXPECT_EQ(Out.pixelColor(0, 0), QColor(0xDD, 0xDD, 0xDD));
  // The last name differs from the loaded one only in case.
  for (const char* Bad : {"", "nosuchpicture", "../controls/icons/new", "AUSGANG4"})
    EXPECT_TRUE(BuiltinImage(QString::fromLatin1(Bad)).isNull()) << Bad;
}
