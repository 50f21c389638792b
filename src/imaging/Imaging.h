#pragma once

class IconService;
class ImageCompositor;
class SmallIcons;

// The process-wide picture services, published by the program's start-up like the services.
SmallIcons& smallIcons();
ImageCompositor& imageCompositor();
IconService& iconService();

// For the start-up alone; null withdraws the service.
void publishSmallIcons(SmallIcons* service);
void publishImageCompositor(ImageCompositor* service);
void publishIconService(IconService* service);
