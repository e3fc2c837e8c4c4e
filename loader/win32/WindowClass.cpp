#include "WindowClass.h"

#include <set>
#include <string>

void RegisterWindowClass(const wchar_t *name, WNDPROC procedure, HBRUSH background, bool program_icon)
{
    static std::set<std::wstring> registered;
    if (registered.count(name))
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = background;
    window_class.lpszClassName = name;
    if (program_icon) {
        // The icon of the program's resources (Tessel.rc), at both sizes.
        window_class.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        window_class.hIconSm =
            static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                          GetSystemMetrics(SM_CYSMICON), 0));
    }
    if (RegisterClassExW(&window_class))
        registered.insert(name);
}
