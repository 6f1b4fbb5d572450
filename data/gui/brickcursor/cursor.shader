// Light cyan, half see-through: the bricks behind the cursor stay visible,
// and it writes no depth so it never hides what is drawn after it.
SHADER_BEGIN TYPE ENTITY
{
    { Blend src_alpha one_minus_src_alpha  DisableDepthMask  SetStaticColor 120 220 255 110  EnableStaticColor  EnableVertexArray }
    { SetVertexArray mesh.coords }
    { Draw }
    { DisableVertexArray  EnableDepthMask }
}
SHADER_END
