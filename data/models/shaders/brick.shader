// Every solid brick: one mesh whose faces take their colour from the brick palette,
// by GLSL where the driver has it, else from the palette texture; from vertex
// buffers, the bricks of one kind joined, where the driver has them.
SHADER_TYPE_BEGIN
  CAPABILITIES_BEGIN GLSL VERTEX_BUFFER_OBJECT CAPABILITIES_END
  FILE data/models/shaders/brick_glsl.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
  CAPABILITIES_BEGIN GLSL CAPABILITIES_END
  FILE data/models/shaders/brick_glsl_arrays.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
  CAPABILITIES_BEGIN VERTEX_BUFFER_OBJECT CAPABILITIES_END
  FILE data/models/shaders/brick_palette.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
  FILE data/models/shaders/brick_palette_arrays.shader
SHADER_TYPE_END
