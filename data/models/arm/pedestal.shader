// The pedestal, drawn under its node's world matrix in one colour.
SHADER_BEGIN TYPE ENTITY
{
    { SetStaticColor 90 90 110 255 EnableStaticColor EnableVertexArray }
    { SetVertexArray mesh.coords }
    { Draw }
    { DisableVertexArray }
}
SHADER_END
