"""Where the game's screens put their buttons, and how to tell the screens apart in a screenshot."""

from frames import close_to, is_black

WINDOW_CENTRE_X = 400  # px, the middle of the 800 px wide window
BUTTON_OFFSET_X = 4.5  # px: the box leaves 4 px left of the label and 5 px right of it
BUTTON_COLOURS = ((76, 63, 47), (127, 106, 79))  # the box, and the box under the pointer
MENU_BUTTON_SIZE = 50  # px, font size of the menu's buttons
GAME_OVER_BUTTON_SIZE = 40  # px, font size of the game-over screen's button


class Button:
    """A centred button: its box runs from y to y + size + 4, centred 4.5 px right of the middle."""

    def __init__(self, y, size):
        self.y = y
        self.size = size

    def centre(self):
        return int(WINDOW_CENTRE_X + BUTTON_OFFSET_X), self.y + (self.size + 4) // 2

    def span(self, frame):
        """(left, right) of the box along its top padding row, or None when no box is there.

        That row lies between the box's top edge and the label, so it holds box colour alone."""
        row = self.y + 1
        x, _ = self.centre()
        colour = frame.pixel(x, row)
        if not any(close_to(colour, c, 6) for c in BUTTON_COLOURS):
            return None
        left = right = x
        while left > 0 and close_to(frame.pixel(left - 1, row), colour, 6):
            left -= 1
        while right < frame.width - 1 and close_to(frame.pixel(right + 1, row), colour, 6):
            right += 1
        return left, right

    def shown(self, frame):
        """A box of at least 40 px centred where the game centres its buttons."""
        span = self.span(frame)
        if span is None:
            return False
        left, right = span
        middle = (left + right) / 2
        return right - left >= 40 and abs(middle - (WINDOW_CENTRE_X + BUTTON_OFFSET_X)) <= 2


START = Button(240, MENU_BUTTON_SIZE)  # "МОЧИТЬ НЕМЦЕВ"
MULTIPLAYER = Button(300, MENU_BUTTON_SIZE)  # "Мультиплеер"
CREATE_GAME = Button(280, MENU_BUTTON_SIZE)  # "Создать Игру"
CONNECT = Button(340, MENU_BUTTON_SIZE)  # "Подключение"
LEAVE_LOBBY = Button(470, MENU_BUTTON_SIZE)  # "Вернуться в меню"
TO_MENU = Button(470, GAME_OVER_BUTTON_SIZE)  # "В Меню"
MENU_BUTTONS = (START, MULTIPLAYER, CREATE_GAME, CONNECT, LEAVE_LOBBY)


def _only(frame, shown):
    return all(button.shown(frame) == (button in shown) for button in MENU_BUTTONS)


def _green(colour):
    r, g, b = colour
    return g > 60 and g > 2 * r and g > 2 * b


def _white(colour):
    return min(colour) > 200


def _red(colour):
    r, g, b = colour
    return r > 40 and r > 2 * g and r > 1.5 * b


def _battlefield(colour):
    r, g, b = colour
    return b > 40 and b > r > g


def _grey(colour):
    return 40 < colour[0] <= 110 and max(colour) - min(colour) <= 6


def loading(frame):
    """Three lines of green text in the top left corner, black everywhere else.

    The second and third lines ("Loaded!" and the build banner) tell it from the frame before the
    boot, which shows "Loading..." alone."""
    return (frame.share(_green, (0, 0, 130, 20)) > 0.04 and
            frame.share(_green, (0, 20, 90, 40)) > 0.04 and
            frame.share(_green, (0, 40, 430, 60)) > 0.04 and
            frame.share(is_black, (0, 70, 800, 600)) > 0.999)


def credits(frame):
    """A red-tinted picture above the middle line, the grey skip hint below it, black around."""
    return (frame.share(_red, (40, 60, 760, 300)) > 0.03 and
            frame.share(_grey, (250, 400, 700, 440)) > 0.02 and
            frame.share(is_black, (0, 450, 800, 600)) > 0.999 and
            frame.share(is_black, (0, 300, 240, 400)) > 0.999)


def main_menu(frame):
    return _only(frame, (START, MULTIPLAYER))


def multiplayer(frame):
    return _only(frame, (CREATE_GAME, CONNECT))


def lobby(frame):
    return _only(frame, (LEAVE_LOBBY,))


def gameplay(frame):
    """The battlefield (no black), the white score line at the top and speed line at the bottom."""
    return (frame.share(is_black) < 0.01 and
            frame.share(_white, (0, 28, 110, 50)) > 0.02 and
            frame.share(_white, (0, 578, 420, 600)) > 0.02 and
            _only(frame, ()))


def iris(frame):
    """Black round a disc that still shows some of the battlefield."""
    return 0.3 < frame.share(is_black) < 0.98 and frame.share(_battlefield) > 0.02


def game_over(frame):
    """"GAME OVER" in white on black (where its button is, is checked apart)."""
    return frame.share(is_black) > 0.6 and frame.share(_white, (250, 205, 560, 245)) > 0.05
