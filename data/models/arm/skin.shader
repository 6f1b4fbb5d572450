// The arm: its skinned positions, drawn in one colour.
SHADER_BEGIN TYPE SKIN
{
    { SetStaticColor 230 150 60 255 EnableStaticColor EnableVertexArray }
    { }
    { SetVertexArray mesh.worldCoords Draw }
    { DisableVertexArray }
}
SHADER_END
