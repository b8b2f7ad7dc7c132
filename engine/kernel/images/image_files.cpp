// The image operations on the name space: loadimg, saveimg and cnvimg.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "kernel/namespace/frames.h"
#include "kernel/images/image.h"
#include "kernel/namespace/namespace.h"
#include "kernel/platform/error_detail.h"

namespace ril {
namespace {

// "pics/flower.gif" -> "flower": the text after the last "/" up to its last ".".
std::string image_name_of_file(const char *file)
{
    const char *slash = strrchr(file, '/');
    std::string name = slash ? slash + 1 : file;
    // The dot is looked for after the directories are cut off, so "a.b/flower" keeps "flower", and
    // "x.tar.gif" loses only its last part and gives "x.tar".
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// Why saveimg refused an image, and the conversion that makes it savable.
void note_unsavable_image(const char *name, const image_record *image)
{
    const std::string entry = name ? name : "";
    if (image->kind == IMAGE_GREY)
        note_error_detail(ERR_SAVE_UNKNOWN_TYPE, entry + " is a grey image: convert it first with cnvimg -in " + entry +
                                                     " -out NAME -indc");
    else if (image->kind == IMAGE_TRUE_COLOUR)
        note_error_detail(ERR_SAVE_UNKNOWN_TYPE, entry + " is a true-colour image: convert it first with cnvimg -in " +
                                                     entry + " -out NAME -gray, then that one with -indc");
    else
        note_error_detail(ERR_SAVE_UNKNOWN_TYPE,
                          entry + " has no pixels, a side over 65535 pixels or another pixel size than one byte");
}

bool ends_with_gif(const std::string &file)
{
    // The length test comes first because size() - 4 would wrap for a shorter name. The comparison
    // is case-sensitive: "a.GIF" is saved as "a.GIF.gif".
    return file.size() >= 4 && file.compare(file.size() - 4, 4, ".gif") == 0;
}

}  // namespace

int load_image_file(root_handle root, const char *file, const char *name)
{
    const std::string entry = name ? std::string(name) : image_name_of_file(file);
    // The name is tested before the file is read, so a taken name costs no decoding.
    if (check_name_free(root, entry.c_str()) != 0)
        return ERR_ENTRY_EXISTS;
    // read_gif_image expects a zeroed record, hence calloc.
    image_record *image = static_cast<image_record *>(calloc(1, sizeof(image_record)));
    if (!image)
        return ERR_NO_MEMORY;
    int rc = read_gif_image(file, image);
    if (rc != 0) {
        // A plain free is enough here, since a failed read leaves nothing allocated inside the
        // record.
        free(image);
        // Running out of memory keeps its own code; every other read failure is reported as not
        // found.
        return rc == ERR_NO_MEMORY ? ERR_NO_MEMORY : ERR_NOT_FOUND;
    }
    // On success the entry owns the record and releases it through free_image_record. On failure
    // it still belongs to this function, levels included, so a plain free would leak the rows.
    if ((rc = insert_struct(root, entry.c_str(), USAGE_IMAGE, image, free_image_record)) != 0)
        free_image_record(image);
    return rc;
}

int save_image_file(root_handle root, const char *name, const char *file)
{
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    int rc = get_struct_data(root, name, &usage, &record);
    if (rc != 0)
        return rc;
    std::string path = file ? file : name;
    if (!ends_with_gif(path))
        path += ".gif";
    // The record stays the property of its entry; it is only read here and must not be freed.
    const image_record *image = static_cast<const image_record *>(record);
    rc = write_gif_file(path.c_str(), image);
    // Only a refused image gets this explanation. A file that cannot be opened or written returns
    // another code and passes through unchanged.
    if (rc == ERR_SAVE_UNKNOWN_TYPE)
        note_unsavable_image(name, image);
    return rc;
}

int convert_image(root_handle root, const char *source, const char *target, int kind)
{
    int usage = USAGE_IMAGE;
    void *record = nullptr;
    int rc = get_struct_data(root, source, &usage, &record);
    if (rc != 0)
        return rc;
    const image_record *from = static_cast<const image_record *>(record);
    // convert_image_record makes this test too, but making it before the name check lets an
    // impossible conversion report ERR_CONVERT_ITEM even when the target name is taken.
    if (kind == from->kind || (from->kind == IMAGE_TRUE_COLOUR && kind == IMAGE_INDEXED))
        return ERR_CONVERT_ITEM;
    if (check_name_free(root, target) != 0)
        return ERR_ENTRY_EXISTS;
    image_record *converted;
    if ((rc = convert_image_record(from, kind, target, &converted)) != 0)
        return rc;
    // The converted record changes hands only when the insert succeeds; until then it must be
    // freed here.
    if ((rc = insert_struct(root, target, USAGE_IMAGE, converted, free_image_record)) != 0)
        free_image_record(converted);
    return rc;
}

}  // namespace ril
