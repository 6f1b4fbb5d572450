// Every solid brick: one mesh whose faces take their colour from the brick palette,
// by GLSL where the driver has it, else from the palette texture.
SHADER_TYPE_BEGIN
  CAPABILITIES_BEGIN GLSL CAPABILITIES_END
  FILE data/models/shaders/brick_glsl.shader
SHADER_TYPE_END
SHADER_TYPE_BEGIN
  FILE data/models/shaders/brick_palette.shader
SHADER_TYPE_END
