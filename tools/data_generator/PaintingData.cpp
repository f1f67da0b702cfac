#include "PaintingData.h"

namespace kq::data_generator {

void add_paintings(DataSet& /*data*/)
{
}

} // namespace kq::data_generator
