kq_shader 1
stage vertex
program transform_2d
registers 5
