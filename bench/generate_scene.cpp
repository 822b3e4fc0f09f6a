// Writes a large X3D scene for the translation benchmark: long coordIndex and
// point arrays, many small nodes, MFString lists.
//   generate_scene OUTPUT.x3d MEGABYTES [VERTICES_PER_MESH]
// VERTICES_PER_MESH (default 100000) bounds the longest arrays: the Flash
// runtime of the runtime proof holds at most 200,000 values on its stack.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

// Fills one output file with X3D parts until the target size is reached. Run picks a builder for
// each part; the builder assembles its whole text in memory and hands it to Put, which writes it
// and adds its length to m_written, the count that ends Run's loop.
class SceneGenerator {
public:
    SceneGenerator(std::FILE* out, std::size_t targetBytes, int vertices)
        : m_out(out), m_target(targetBytes), m_vertices(vertices) {}

    void Run() {
        Put("<?xml version='1.0' encoding='UTF-8'?>\n<X3D profile='Immersive' version='3.2'>\n<Scene>\n");
        Put("<WorldInfo title='generated' info='\"benchmark scene\" \"for the translation\"'/>\n");
        // The size is tested only between parts, so the file ends up larger than the target by as
        // much as the last part overshoots. Parts 0, 4, 8 are meshes, 1, 5, 9 boxes, and the rest
        // texts. A target of 0 leaves a scene with only its WorldInfo.
        for (int part = 0; m_written < m_target; ++part) {
            if (part % 4 == 0) {
                PutMesh(part);
            } else if (part % 4 == 1) {
                PutSmallNodes(part);
            } else {
                PutTexts(part);
            }
        }
        Put("</Scene>\n</X3D>\n");
    }

private:
    void Put(const std::string& text) {
        std::fwrite(text.data(), 1, text.size(), m_out);
        m_written += text.size();
    }

    // Signed before the offset: -10000 to 9999, not unsigned wrap-around to twenty digits.
    std::string Number() {
        // A draw of 20005 leaves 5 and gives -9995. The fraction has no leading zeros, so 7 is
        // written as ".7", not ".007".
        return std::to_string(static_cast<int>(m_random() % 20000) - 10000) + "." + std::to_string(m_random() % 1000);
    }

    // One mesh of a few megabytes: the long arrays of real models.
    void PutMesh(int part) {
        const int vertices = m_vertices;
        std::string points;
        for (int i = 0; i < vertices; ++i) {
            points += Number() + " " + Number() + " " + Number() + (i % 8 == 7 ? ",\n" : ", ");
        }
        std::string indices;
        for (int i = 0; i < vertices; ++i) {
            // The remainder keeps every index between 0 and vertices - 1, so each one has a point;
            // it also needs vertices above 0, which main checks. Each -1 closes a triangle: 10
            // vertices give 30 coordinates and 40 index values.
            indices += std::to_string(m_random() % vertices) + " " + std::to_string(m_random() % vertices) + " " +
                       std::to_string(m_random() % vertices) + " -1 ";
        }
        Put("<Transform DEF='Mesh" + std::to_string(part) + "' translation='0 0 " + std::to_string(part) + "'>\n"
            "<Shape><Appearance><Material diffuseColor='0.8 0.6 0.2'/></Appearance>\n"
            "<IndexedFaceSet solid='false' coordIndex='" + indices + "'>\n<Coordinate point='" + points +
            "'/>\n</IndexedFaceSet></Shape>\n</Transform>\n");
    }

    void PutSmallNodes(int part) {
        std::string group = "<Group DEF='Boxes" + std::to_string(part) + "'>\n";
        for (int i = 0; i < 5000; ++i) {
            // Part and counter together keep the DEF names unique: B1_0 to B1_4999, then B5_0 in
            // the next group.
            group += " <Transform DEF='B" + std::to_string(part) + "_" + std::to_string(i) + "' translation='" + Number() +
                     " " + Number() + " " + Number() + "' rotation='0 1 0 " + Number() +
                     "'>\n  <Shape>\n   <Appearance><Material diffuseColor='1 0 0' transparency='0.5'/></Appearance>\n"
                     "   <Box size='1 1 1'/>\n  </Shape>\n </Transform>\n";
        }
        Put(group + "</Group>\n");
    }

    void PutTexts(int part) {
        std::string group = "<Group>\n";
        for (int i = 0; i < 2000; ++i) {
            // After the C++ escapes, the third string reaches the file with a backslash before
            // each inner quote, which keeps those quotes from ending the string.
            group += " <Shape><Text string='\"line " + std::to_string(i) + "\" \"of part " + std::to_string(part) +
                     "\" \"with \\\"quotes\\\"\"'><FontStyle family='\"SANS\" \"SERIF\"' justify='\"MIDDLE\" \"BEGIN\"'/>"
                     "</Text></Shape>\n";
        }
        Put(group + "</Group>\n");
    }

    std::FILE* m_out;
    std::size_t m_target;
    int m_vertices;
    std::size_t m_written = 0;
    // The fixed seed makes repeated runs of one build with the same arguments write the same
    // scene.
    std::mt19937 m_random{2024};
};

}  // namespace

int main(int argc, char** argv) {
    // atoi gives 0 for text that is not a number, which the next check turns into the usage
    // message.
    const int vertices = argc == 4 ? std::atoi(argv[3]) : 100000;
    if ((argc != 3 && argc != 4) || vertices <= 0) {
        std::fprintf(stderr, "usage: %s OUTPUT.x3d MEGABYTES [VERTICES_PER_MESH]\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    // The shift turns megabytes into bytes: 3 becomes 3145728.
    SceneGenerator(out, std::strtoull(argv[2], nullptr, 10) << 20, vertices).Run();
    // fclose writes out what is still buffered, so a failure at that point must also show in the
    // exit status.
    return std::fclose(out) == 0 ? 0 : 1;
}
