#include "data_folder.h"

namespace vindrel {

std::string DataFolder;

}  // namespace vindrel
