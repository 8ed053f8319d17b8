/*
 * Builds a picture's Qt resource path from the prefix, its name and ".png".
 */
#include "art_names.h"

namespace art {

QString resourcePath(std::string_view name) {
    return QString::fromUtf8(kResourcePrefix.data(), qsizetype(kResourcePrefix.size())) +
           QString::fromUtf8(name.data(), qsizetype(name.size())) + QStringLiteral(".png");
}

}  // namespace art
